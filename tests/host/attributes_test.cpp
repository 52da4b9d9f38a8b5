// Renditions and the attribute records they point at: sharing, copy on write of
// sub-records, lists, lights, materials, textures and images.
#include <reviv/reviv.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds renditions, lists, lights, materials, textures and images and checks their starting
// values and who holds a reference to what. A rendition points at a data record, which in turn
// points at sub-records such as line, window and colors. The HI_Modify_* calls return a record the
// caller may write to, while another rendition sharing the old one keeps it unchanged. Many checks
// read reference_count or the live object total directly, so an extra holder added to a test
// changes the expected numbers.
TEST(Rendition, DefaultsCoverTheWholeWindow) {
    HT_Rendition r = HI_Make_Rendition(300, 200);
    const HT_Window_Data& w = *r.data->window;
    EXPECT_EQ(w.clip.left, 0);
    // The clip rectangle counts pixels inclusively: a window 300 wide runs from 0 to 299, and one
    // 200 high from 0 to 199.
    EXPECT_EQ(w.clip.right, 299);
    EXPECT_EQ(w.clip.bottom, 0);
    EXPECT_EQ(w.clip.top, 199);
    // The extent is measured edge to edge, so its difference is the full 300 and not the 299 of
    // the inclusive clip rectangle.
    EXPECT_EQ(w.extent.right - w.extent.left, 300) << "the 3D viewport is the window";
    EXPECT_EQ(w.extent.top - w.extent.bottom, 200);
    EXPECT_EQ(w.clip_region, nullptr);
    ASSERT_NE(w.camera.data, nullptr);
    EXPECT_EQ(w.camera.data->projection, 0);
    ASSERT_NE(w.view_matrix.data, nullptr);
    // A new rendition has a view matrix but no modelling matrix and no clip region, so code
    // reading those two must allow for null.
    EXPECT_EQ(w.modelling_matrix.data, nullptr);
    EXPECT_EQ(r.data->line->pattern, 0);
    EXPECT_EQ(r.data->face->pattern, HT_SOLID_FACE_PATTERN);
    EXPECT_EQ(r.data->marker->symbol, 0);
    EXPECT_EQ(r.data->pattern_style->mode, 0);
    EXPECT_NE(r.data->colors->color, r.data->colors->window_color);
}

TEST(Rendition, ModifyingASubRecordLeavesTheSharingRenditionAlone) {
    HT_Rendition first = HI_Make_Rendition(64, 64);
    // Building from first.data makes both renditions hold one data record. That second holder is
    // what forces HI_Modify_Line to copy below.
    HT_Rendition second(first.data);
    // A plain pointer takes no reference. It stays valid after first moves to a new record only
    // because second still holds the old one.
    HT_Rendition_Data* shared = first.data;
    const int line_id = shared->line->id;

    HT_Line_Data* line = HI_Modify_Line(first);
    line->weight = 3;

    EXPECT_EQ(second.data, shared);
    EXPECT_EQ(second.data->line->weight, 1);
    EXPECT_EQ(second.data->line->id, line_id);
    // The copy happens on two levels: first gets a new data record, and that record gets a new
    // line record with weight 3 and a new id. The old pair keeps weight 1 and its id.
    EXPECT_NE(first.data, shared);
    EXPECT_EQ(first.data->line, line);
    EXPECT_NE(line->id, line_id);
    EXPECT_EQ(first.data->window, second.data->window) << "untouched sub-records stay shared";
    // One reference comes from each of the two data records, which still point at the same window
    // record.
    EXPECT_EQ(first.data->window->reference_count, 2);
}

TEST(Rendition, SubRecordsDieWithTheirLastRendition) {
    const long before = HI_Live_Objects();
    {
        HT_Rendition r = HI_Make_Rendition(16, 16);
        // The records assigned here sit two levels below the rendition, inside its colors, pattern
        // style and window. When r leaves the block, its release has to pass down through the
        // sub-records to them, or the final total stays above before.
        HI_Assign(HI_Modify_Colors(r)->material,
                  static_cast<HT_Material_Data*>(new HT_Material_Specular({1, 1, 1}, 8)));
        HT_Plane_D plane{0, 0, 1, -5};
        HI_Assign(HI_Modify_Pattern_Style(r)->cutting_planes, HI_Make_Plane_List(1, &plane));
        const HT_Point square[4] = {{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}};
        HI_Assign(HI_Modify_Window(r)->clip_region, HI_Make_Contour_Set(4, square));
    }
    EXPECT_EQ(HI_Live_Objects(), before);
}

TEST(Lists, HoldAReferenceToEveryElement) {
    HT_Light_Data* lights[2] = {
        HI_Make_Light(HT_LIGHT_AMBIENT, {1, 0, 0}, {0, 0, 0}),
        HI_Make_Light(HT_LIGHT_SPOT, {0, 1, 0}, {1, 2, 3}, {0, 0, -1}, 0.75f, 4.0f)};
    HT_Handle<HT_Light_List> list(HI_Make_Light_List(2, lights));
    ASSERT_EQ(list->count, 2);
    HT_List_Node<HT_Light_Data>* node = list->head;
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->element, lights[0]);
    // type() returns a pointer to the kind number, hence the extra dereference. An ambient light
    // answers 1 and a spot light 4.
    EXPECT_EQ(*node->element->type(), 1);
    ASSERT_NE(node->next, nullptr);
    EXPECT_EQ(node->next->element, lights[1]);
    EXPECT_EQ(*node->next->element->type(), 4);
    EXPECT_FLOAT_EQ(node->next->element->spread, 0.75f);
    EXPECT_EQ(node->next->next, nullptr);
    EXPECT_EQ(list->null_element, nullptr);
    // The lights array holds plain pointers that count nothing, so the single reference is the
    // list's own. The lights live exactly as long as a list holds them.
    EXPECT_EQ(lights[1]->reference_count, 1);

    HT_Handle<HT_Light_List> copy(list->copy());
    EXPECT_EQ(copy->count, 2);
    EXPECT_NE(copy->id, list->id);
    // Copying the list raises the light's count from 1 to 2 instead of duplicating the light, so a
    // light changed through one list is seen through the other.
    EXPECT_EQ(lights[1]->reference_count, 2) << "a copied list shares its elements";
}

TEST(Materials, AnswerTheirKindAndACountedTexture) {
    const HT_RGB32 pixels[4] = {1, 2, 3, 4};
    HT_Texture texture = HI_Make_Texture(HI_Make_RGB32_Image(2, 2, pixels), 2, 1, true);
    // The order matters: kind() must answer 1 to 4 along the array, and the static_casts below
    // rely on index 1 being ambient and index 3 emissive.
    HT_Handle<HT_Material_Data> materials[4] = {
        HT_Handle<HT_Material_Data>(new HT_Material_Specular({1, 1, 1}, 4)),
        HT_Handle<HT_Material_Data>(
            new HT_Material_Ambient({0.1f, 0.2f, 0.3f}, {1, 1, 1}, 4, 0.5f)),
        HT_Handle<HT_Material_Data>(new HT_Material_Mapped(texture, {1, 1, 1}, 4)),
        HT_Handle<HT_Material_Data>(new HT_Material_Emissive({1, 1, 1}, {0, 0, 1}, 4, 0.5f))};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(*materials[k]->kind(), k + 1);
    // A material without a texture answers with an empty handle, so callers test its data before
    // using it.
    EXPECT_EQ(materials[0]->texture().data, nullptr);
    // The count is read here rather than written as a number, so the test depends only on the
    // change. texture() adds one reference while out lives, and the end of the block gives it
    // back.
    const int held = texture.data->reference_count;
    {
        HT_Texture out = materials[2]->texture();
        EXPECT_EQ(out.data, texture.data);
        EXPECT_EQ(texture.data->reference_count, held + 1);
    }
    EXPECT_EQ(texture.data->reference_count, held);
    EXPECT_FLOAT_EQ(static_cast<const HT_Material_Ambient*>(materials[1].data)->ambient[2], 0.3f);
    EXPECT_FLOAT_EQ(static_cast<const HT_Material_Emissive*>(materials[3].data)->emission[2], 1);
}

TEST(Textures, GiveACountedReferenceToTheirImage) {
    const HT_RGB32 pixels[2] = {0x01020304u, 0x05060708u};
    HT_Shared_Image image = HI_Make_RGB32_Image(2, 1, pixels);
    HT_Texture texture = HI_Make_Texture(image, 2, 1, true);
    EXPECT_EQ(texture->wrap_s, 2);
    EXPECT_EQ(texture->wrap_t, 1);
    EXPECT_TRUE(texture->use_vertex_colors);
    HT_Shared_Image out = texture->image(0, 0);
    EXPECT_EQ(out.data, image.data);
    // The three holders are the local image, the texture and out.
    EXPECT_EQ(image.data->reference_count, 3);
}

TEST(Images, RowsRunFromTheTopOneRowLengthApart) {
    const HT_RGB32 pixels[6] = {1, 2, 3, 4, 5, 6};
    // The row length is in bytes: 3 pixels of 4 bytes give 12. Row 1 thus starts 12 bytes after
    // row 0, at the fourth pixel, whose value is 4.
    HT_Shared_Image image(3, 2, HT_IMAGE_FORMAT_RGB32, 12, pixels, true);
    const HT_Image_Data& d = *image.data;
    EXPECT_EQ(d.width, 3);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.row_bytes, 12);
    EXPECT_EQ(d.format, 2);
    EXPECT_EQ(d.rows[1], d.rows[0] + 12);
    EXPECT_EQ(reinterpret_cast<const HT_RGB32*>(d.rows[1])[0], 4u);
    EXPECT_NE(reinterpret_cast<const void*>(d.rows[0]), pixels) << "copied when asked to";

    HT_Shared_Image copy(d.copy());
    EXPECT_NE(copy->rows[0], d.rows[0]);
    EXPECT_EQ(std::memcmp(copy->rows[0], d.rows[0], 24), 0);

    // With null pixels the image allocates its own rows even though the copy flag is false. Five
    // 16-bit values fill 10 bytes of a 12-byte row, so row 2 starts at byte 24 and index 11 below
    // is the last padding byte.
    HT_Shared_Image blank(5, 3, HT_IMAGE_FORMAT_DEPTH16, 12, nullptr, false);
    EXPECT_EQ(blank->rows[2], blank->rows[0] + 24);
    EXPECT_EQ(blank->rows[2][11], 0) << "rows of its own, zeroed";

    HT_RGB32 outside[2] = {7, 8};
    // Without the copy flag the image keeps the caller's pointer, so the pixels must outlive it.
    // Here outside is declared first and therefore destroyed after view.
    HT_Shared_Image view(2, 1, HT_IMAGE_FORMAT_RGB32, 8, outside, false);
    EXPECT_EQ(reinterpret_cast<void*>(view->rows[0]), static_cast<void*>(outside))
        << "refers to the caller's pixels";
}

}  // namespace
