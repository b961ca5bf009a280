// libFuzzer entry: one input is the text of a profile ("ini") file.
#include "organizer/core/run/ini_file.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(bytes), qsizetype(size));
    organizer::IniText ini = organizer::IniText::fromBytes(input);
    // Written and read again, the file holds the same lines.
    const QByteArray written = ini.toBytes();
    FUZZ_CHECK(organizer::IniText::fromBytes(written).lines() == ini.lines());

    // A value written is the value read back, and no other line changes (a new section
    // comes at the end, after a blank line).
    const QList<QByteArray> before = ini.lines();
    ini.writeValue("Fuzz Section", "FuzzKey", "value 1");
    FUZZ_CHECK(ini.value("fuzz section", "FUZZKEY") == std::optional<QByteArray>("value 1"));
    const QList<QByteArray>& after = ini.lines();
    FUZZ_CHECK(after.size() >= before.size() && after.size() <= before.size() + 3);
    int changed = 0;
    if (after.size() == before.size()) {
        for (int i = 0; i < after.size(); ++i)
            changed += after[i] != before[i] ? 1 : 0;
        FUZZ_CHECK(changed <= 1);
    }
    return 0;
}
