// The text table (DataJson/userData.json): parsed, then looked up as the screens do.
#include "fuzz/FuzzTarget.h"

#include "data/ReadString.h"

ZOMBIE_FUZZ_TARGET(text_table)
{
    fuzzing::writeScratch("res/DataJson/userData.json", data, size);
    fuzzing::ScratchResources scratch;
    ReadString* reader = ReadString::creat("DataJson/userData.json");
    if (!reader)
        return;
    for (const char* key : {"UI2_warning0", "gate_name_0", "", "content1"}) {
        reader->parse(key);
        reader->hasKey(key);
    }
    delete reader;
}
