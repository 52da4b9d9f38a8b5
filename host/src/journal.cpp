// The journal of the standard routines: a count per routine, the last calls
// whole up to a limit, and the records the routines refused.
#include "reviv/actions.h"

#include <deque>
#include <map>
#include <mutex>

namespace {

// Logs calls and errors in one shared Journal, which the functions below reach through journal()
// and lock for their whole run. The mutex is not recursive, so none of them may call another while
// holding it. The limit bounds calls and errors separately, but not the counts.
struct Journal {
    std::mutex mutex;
    std::size_t limit = HI_DEFAULT_JOURNAL_LIMIT;
    std::deque<HI_Journal_Entry> calls;
    std::map<std::string, long long> counts;
    std::deque<HI_Error> errors;
};

Journal& journal() {
    // Built on first use, so recording works even during static initialisation elsewhere.
    static Journal instance;
    return instance;
}

// drops the oldest entries beyond the limit
template <class T>
void keep_last(std::deque<T>& entries, std::size_t limit) {
    while (entries.size() > limit) entries.pop_front();
}

}  // namespace

void HI_Record_Call(HI_Journal_Entry entry) {
    Journal& j = journal();
    std::lock_guard<std::mutex> lock(j.mutex);
    // Counted before the move below, which may empty entry.routine. With a limit of 0 the call is
    // still counted, though not kept.
    ++j.counts[entry.routine];
    j.calls.push_back(std::move(entry));
    keep_last(j.calls, j.limit);
}

std::vector<HI_Journal_Entry> HI_Journal() {
    Journal& j = journal();
    std::lock_guard<std::mutex> lock(j.mutex);
    return std::vector<HI_Journal_Entry>(j.calls.begin(), j.calls.end());
}

long long HI_Journal_Count(const std::string& routine) {
    Journal& j = journal();
    std::lock_guard<std::mutex> lock(j.mutex);
    // Uses find because operator[] would add an entry for each unknown name asked about.
    const auto found = j.counts.find(routine);
    return found == j.counts.end() ? 0 : found->second;
}

void HI_Set_Journal_Limit(std::size_t calls) {
    Journal& j = journal();
    std::lock_guard<std::mutex> lock(j.mutex);
    j.limit = calls;
    // Lowering the limit takes effect at once: of 100 calls, a limit of 10 keeps the newest 10.
    keep_last(j.calls, j.limit);
    keep_last(j.errors, j.limit);
}

std::size_t HI_Journal_Limit() {
    Journal& j = journal();
    std::lock_guard<std::mutex> lock(j.mutex);
    return j.limit;
}

void HI_Report_Error(const char* routine, const char* message) {
    Journal& j = journal();
    std::lock_guard<std::mutex> lock(j.mutex);
    j.errors.push_back(HI_Error{routine, message});
    keep_last(j.errors, j.limit);
}

std::vector<HI_Error> HI_Errors() {
    Journal& j = journal();
    std::lock_guard<std::mutex> lock(j.mutex);
    return std::vector<HI_Error>(j.errors.begin(), j.errors.end());
}

void HI_Clear_Journal() {
    Journal& j = journal();
    std::lock_guard<std::mutex> lock(j.mutex);
    // The limit survives clearing.
    j.calls.clear();
    j.counts.clear();
    j.errors.clear();
}
