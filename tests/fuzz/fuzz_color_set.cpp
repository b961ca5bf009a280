// libFuzzer entry: one input is a node's colour set text.
#include "organizer/core/run/colors.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(bytes), qsizetype(size));
    organizer::ColorTable table{};
    organizer::ParseColorSet(organizer::defaultColorSet(), table);
    const organizer::ColorTable defaults = table;
    const bool valid = organizer::ParseColorSet(text, table);
    if (text.size() <= 46)
        FUZZ_CHECK(table == defaults); // too short to be a set: the table stays
    // Whatever the table holds now is written as a set that reads back whole and the same.
    const QByteArray written = organizer::ColorSetText(table);
    organizer::ColorTable again{};
    FUZZ_CHECK(organizer::ParseColorSet(written, again));
    FUZZ_CHECK(again == table);
    if (valid && text.split(':').size() == 30)
        FUZZ_CHECK(organizer::ColorSetText(table) == written);
    return 0;
}
