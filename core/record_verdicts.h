// The verdicts on the host's geometry records: whether a record's counts and
// strip list agree with its arrays, kept by the record's identity so that a
// record is walked once, not at every draw.
#pragma once

#include <reviv/reviv.h>

class OGL_Record_Verdicts {
  public:
    // true when the record can be drawn in the form (HT_Record_Form)
    bool consistent(const HT_Segment_Set_Data& record, int form);

  private:
    struct Verdict {
        const HT_Segment_Set_Data* record;
        int id;
        int form;
        bool consistent;
    };
    // a small direct-mapped table: a miss only costs another walk
    static constexpr unsigned size = 64;
    Verdict verdicts[size] = {};
};
