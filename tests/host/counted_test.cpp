// The reference protocol, copy on write, identities, the allocator and the
// face patterns of REVIV.
#include <reviv/reviv.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Exercises the counting of references, the copying of shared records before a change, the
// numbering of records and their allocation, then checks the face pattern table. Probe adds a
// tally of its destructions to HT_Counted, which shows the exact moment a record dies. Tests take
// and drop references either with HT_Add_Reference and HT_Release or through HT_Handle, and
// HT_Modify picks between changing in place and copying by that count. The id counter and the live
// object total belong to the whole process, so tests compare them with a value read earlier.
class Probe : public HT_Counted {
  public:
    explicit Probe(int* deaths_) : deaths(deaths_) {}
    ~Probe() override { ++*deaths; }
    // The copy shares the deaths pointer, so original and copy add to the same tally. It still
    // gets its own id, and its own reference count, rather than inheriting them.
    Probe* copy() const override { return new Probe(*this); }
    // The destructor writes through this pointer, so the counter must outlive the record. The
    // tests declare the counter before any handle, since locals are destroyed in reverse order.
    int* deaths;
    int value = 0;
};

TEST(ReferenceProtocol, LastReleaseDestroysAndClearsTheHolder) {
    int deaths = 0;
    Probe* record = new Probe(&deaths);
    EXPECT_EQ(record->reference_count, 0) << "a new record carries no reference";
    Probe* first = record;
    Probe* second = record;
    HT_Add_Reference(first);
    HT_Add_Reference(second);
    EXPECT_EQ(record->reference_count, 2);
    // HT_Release nulls the pointer variable it is given, so first becomes null while second and
    // record still hold the address. After the second release record dangles and must not be read.
    HT_Release(first);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(second->reference_count, 1);
    HT_Release(second);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(deaths, 1);
    HT_Release(second);  // releasing a null holder does nothing
    EXPECT_EQ(deaths, 1);
}

TEST(ReferenceProtocol, ReleaseInsideTheReferenceLockDoesNotDeadlock) {
    int deaths = 0;
    Probe* record = new Probe(&deaths);
    HT_Add_Reference(record);
    // A Windows critical section may be entered again by the thread that owns it, so a release
    // that takes this same lock does not block. Replacing it with a non-recursive lock would hang
    // here.
    EnterCriticalSection(&REVIV.reference_lock);
    HT_Release(record);
    LeaveCriticalSection(&REVIV.reference_lock);
    EXPECT_EQ(deaths, 1);
}

TEST(ReferenceProtocol, HandlesTakeTheNewReferenceBeforeDroppingTheOld) {
    int deaths = 0;
    Probe* record = new Probe(&deaths);
    HT_Handle<Probe> a(record);
    // The count is 1 here. Dropping the old reference first would take it to 0 and destroy the
    // record before the new reference was added.
    a.set(a.data);  // self-assignment must not destroy the record on the way
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(record->reference_count, 1);
    {
        HT_Handle<Probe> b(a);
        EXPECT_EQ(record->reference_count, 2);
    }
    EXPECT_EQ(record->reference_count, 1);
    a.set(nullptr);
    EXPECT_EQ(deaths, 1);
}

TEST(CopyOnWrite, AnUnsharedRecordChangesInPlaceWithAFreshId) {
    int deaths = 0;
    HT_Handle<Probe> holder(new Probe(&deaths));
    Probe* before = holder.data;
    const int old_id = before->id;
    // With a count of 1 nobody else can see the change, so the same record comes back. The new id
    // is the only sign that its content may differ.
    Probe* changed = HT_Modify(holder.data);
    EXPECT_EQ(changed, before);
    EXPECT_EQ(holder.data, before);
    EXPECT_GT(changed->id, old_id);
    EXPECT_EQ(changed->reference_count, 1);
    EXPECT_EQ(deaths, 0);
}

TEST(CopyOnWrite, ASharedRecordIsCopiedAndTheOtherHolderKeepsIt) {
    int deaths = 0;
    HT_Handle<Probe> mine(new Probe(&deaths));
    mine.data->value = 5;
    HT_Handle<Probe> theirs(mine);
    Probe* shared = theirs.data;
    const int shared_id = shared->id;

    // HT_Modify moves one reference: the shared record falls from 2 to 1, the copy starts at 1,
    // and mine.data is redirected to the copy. Writing through the old pointer instead would
    // change what theirs sees.
    Probe* changed = HT_Modify(mine.data);
    changed->value = 9;

    EXPECT_NE(changed, shared);
    EXPECT_EQ(mine.data, changed);
    EXPECT_EQ(changed->reference_count, 1);
    EXPECT_NE(changed->id, shared_id);
    EXPECT_EQ(theirs.data, shared);
    EXPECT_EQ(shared->reference_count, 1);
    EXPECT_EQ(shared->id, shared_id);
    EXPECT_EQ(shared->value, 5);
    EXPECT_EQ(deaths, 0);
}

TEST(Identities, ComeFromTheCounterInOrder) {
    const int first = HT_New_Id();
    const int second = HT_New_Id();
    EXPECT_EQ(second, first + 1);
    // The counter holds the last id handed out, not the next one.
    EXPECT_EQ(REVIV.id_counter, second);
    int deaths = 0;
    // This record lives on the stack, so it must never be given to a holder whose last release
    // would delete it.
    Probe record(&deaths);
    EXPECT_EQ(record.id, second + 1) << "a new record takes the next identity";
    Probe* copy = record.copy();
    EXPECT_EQ(copy->id, second + 2) << "so does a copy";
    delete copy;
}

TEST(Allocator, AFailedAllocationYieldsNullWithoutConstructing) {
    int deaths = 0;
    const int ids = REVIV.id_counter;
    HI_Fail_Next_Allocation();
    // The expression yields null and skips the constructor, which C++ does when a non-throwing
    // operator new returns null. Code that creates records must therefore check for null rather
    // than expect an exception.
    Probe* record = new Probe(&deaths);
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(REVIV.id_counter, ids) << "the constructor must not run";
    Probe* next = new Probe(&deaths);
    ASSERT_NE(next, nullptr) << "only the next allocation fails";
    delete next;
}

TEST(Allocator, CountsLiveObjects) {
    int deaths = 0;
    const long before = HI_Live_Objects();
    Probe* record = new Probe(&deaths);
    EXPECT_EQ(HI_Live_Objects(), before + 1);
    delete record;
    EXPECT_EQ(HI_Live_Objects(), before);
}

std::string bytes_of(const unsigned char* pattern) {
    // The length of 8 is passed because patterns may contain zero bytes. Without it, the solid
    // pattern would become an empty string and others would be cut short.
    return std::string(reinterpret_cast<const char*>(pattern), 8);
}

TEST(FacePatterns, SolidIsAllZeroAndEveryOtherIsADistinctRealPattern) {
    std::set<std::string> seen;
    for (int n = 0; n < HT_FACE_PATTERN_COUNT; ++n) {
        const unsigned char* p = REVIV.face_patterns[n];
        ASSERT_NE(p, nullptr) << "pattern " << n;
        const std::string bytes = bytes_of(p);
        EXPECT_TRUE(seen.insert(bytes).second) << "pattern " << n << " repeats an earlier one";
        int gaps = 0;
        // Counts the set bits of the 8 by 8 pattern, where a set bit is a gap: a row of 0xAA adds
        // 4. Patterns other than the solid one must land between 1 and 63.
        for (unsigned char row : bytes)
            for (int bit = 0; bit < 8; ++bit) gaps += (row >> bit) & 1;
        if (n == HT_SOLID_FACE_PATTERN) {
            EXPECT_EQ(gaps, 0) << "pattern 64 is solid";
        } else {
            EXPECT_GT(gaps, 0) << "pattern " << n << " has no gaps";
            EXPECT_LT(gaps, 64) << "pattern " << n << " has no ink";
        }
    }
}

}  // namespace
