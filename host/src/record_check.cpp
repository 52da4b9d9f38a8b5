// The consistency of a geometry record: its counts, strip lengths and strip
// list against the arrays it owns. Every read stays inside those arrays.
#include "reviv/geometry.h"

#include <algorithm>

namespace {

// the vertices each strip kind needs before its first segment or facet number
int leading_vertices(int form) {
    return form == HT_FORM_TRIANGLES ? 2 : 1;
}

struct List_Reader {
    const int* list;
    int length;
    int point_count;
    int at = 0;
    long long segments = 0;  // the highest segment or facet number + 1

    bool more(int entries) const { return length - at >= entries; }
    bool in_range(int vertex) const { return vertex >= 0 && vertex < point_count; }
};

const char* check_markers(List_Reader& in) {
    for (;;) {
        if (!in.more(1)) return "the marker list has no end";
        int v = in.list[in.at++];
        const bool last = v < 0;
        if (last) v = ~v;
        if (!in.in_range(v)) return "a marker index lies outside the points";
        if (last) return nullptr;
    }
}

// One strip: the leading vertices, then (vertex, number) pairs up to the
// complemented vertex; sets last when the number after it ends the list.
const char* check_strip(List_Reader& in, int lead, bool& last) {
    for (int k = 0; k < lead; ++k) {
        if (!in.more(1)) return "the strip list has no end";
        const int v = in.list[in.at++];
        if (v < 0) return "a strip is too short";
        if (!in.in_range(v)) return "a strip index lies outside the points";
    }
    for (;;) {
        if (!in.more(2)) return "the strip list has no end";
        int v = in.list[in.at], number = in.list[in.at + 1];
        in.at += 2;
        const bool strip_end = v < 0;
        if (strip_end) v = ~v;
        if (!in.in_range(v)) return "a strip index lies outside the points";
        last = strip_end && number < 0;
        if (last) number = ~number;
        if (number < 0) return "a segment number is negative";
        in.segments = std::max(in.segments, number + 1LL);
        if (strip_end) return nullptr;
    }
}

const char* check_list(const HT_Vertex_Set_Data& record, int form, long long& segments) {
    if (record.connectivity_length <= 0) return "the strip list is empty";
    List_Reader in{record.connectivity, record.connectivity_length, record.point_count};
    if (form == HT_FORM_MARKERS) return check_markers(in);
    for (bool last = false; !last;)
        if (const char* fault = check_strip(in, leading_vertices(form), last)) return fault;
    segments = in.segments;
    return nullptr;
}

// The list the host would build: the strips take the points in order.
const char* check_strip_lengths(const HT_Vertex_Set_Data& record, int form, long long& segments) {
    const int lead = leading_vertices(form);
    if (!record.strip_lengths || record.strip_count <= 0) {
        segments = std::max(0, record.point_count - lead);
        return nullptr;
    }
    long long points = 0;
    for (int i = 0; i < record.strip_count; ++i) {
        const int length = record.strip_lengths[i];
        if (length < 0) return "a strip length is negative";
        points += length;
        if (length > lead) segments += length - lead;
    }
    if (points > record.point_count) return "the strip lengths add up to more than the points";
    return nullptr;
}

const char* check_segments(const HT_Segment_Set_Data& record, long long segments) {
    if (record.segment_normals && segments > record.segment_normal_count)
        return "fewer segment normals than segments";
    if ((record.segment_colors || record.segment_rgb) && segments > record.segment_color_count)
        return "fewer segment colours than segments";
    return nullptr;
}

// every vertex array covers the points
const char* check_vertex_arrays(const HT_Vertex_Set_Data& record) {
    if (record.vertex_normals && record.vertex_normal_count < record.point_count)
        return "fewer vertex normals than points";
    if ((record.vertex_colors || record.vertex_rgb) &&
        record.vertex_color_count < record.point_count)
        return "fewer vertex colours than points";
    return nullptr;
}

}  // namespace

const char* HT_Record_Fault(const HT_Segment_Set_Data& record, int form) {
    if (record.point_count <= 0) return nullptr;
    if (!record.points && !record.points_d) return "the record has no points";
    if (form == HT_FORM_POINTS) return nullptr;
    if (const char* fault = check_vertex_arrays(record)) return fault;
    long long segments = 0;
    const char* fault = nullptr;
    if (record.connectivity)
        fault = check_list(record, form, segments);
    else if (form == HT_FORM_MARKERS)
        return nullptr;  // the host's own list marks every point
    else
        fault = check_strip_lengths(record, form, segments);
    if (fault || form == HT_FORM_MARKERS) return fault;
    return check_segments(record, segments);
}
