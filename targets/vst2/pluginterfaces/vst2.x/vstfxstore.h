// The bank layout that the framework's VST 3 wrapper writes in front of a VST 2-compatible
// state and reads back on restore. fst-dev has no declaration of it, so it is declared here
// from the layout itself. The wrapper includes this file inside a namespace of its own, so it
// includes nothing: its fields are plain 32-bit ints, which every target of ours has.
#pragma once

struct fxProgram
{
    int chunkMagic;
    int byteSize;
    int fxMagic;
    int version;
    int fxID;
    int fxVersion;
    int numParams;
    char prgName[28];

    union
    {
        float params[1];

        struct
        {
            int size;
            char chunk[1];
        } data;
    } content;
};

struct fxBank
{
    int chunkMagic;
    int byteSize;
    int fxMagic;
    int version;
    int fxID;
    int fxVersion;
    int numPrograms;
    char future[128];

    union
    {
        fxProgram programs[1];

        struct
        {
            int size;
            char chunk[1];
        } data;
    } content;
};

static_assert (sizeof (int) == 4, "the bank's fields are 32 bits wide");
static_assert (__builtin_offsetof (fxProgram, prgName) == 28, "program name follows seven fields");
static_assert (__builtin_offsetof (fxProgram, content) == 56, "program content follows its name");
static_assert (__builtin_offsetof (fxBank, future) == 28, "reserved bytes follow seven fields");
static_assert (__builtin_offsetof (fxBank, content) == 156, "bank content follows 128 reserved bytes");
static_assert (__builtin_offsetof (fxBank, content.data.size) == 156, "chunk size opens the content");
static_assert (__builtin_offsetof (fxBank, content.data.chunk) == 160, "chunk bytes start at offset 160");
