/*
 * Looks up a direct-mapped table keyed by address, id and form, and calls HT_Record_Fault only
 * when the slot holds another key.
 */
#include "core/record_verdicts.h"

#include <cstdint>

bool OGL_Record_Verdicts::consistent(const HT_Segment_Set_Data& record, int form) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(&record);
    Verdict& slot = verdicts[(address >> 4 ^ unsigned(record.id) ^ unsigned(form)) % size];
    if (slot.record != &record || slot.id != record.id || slot.form != form)
        slot = Verdict{&record, record.id, form, HT_Record_Fault(record, form) == nullptr};
    return slot.consistent;
}
