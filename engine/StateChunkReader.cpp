#include "StateChunkReader.h"

#include <expat.h>

#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>

// The chunk's text is read here with expat rather than by the framework's XML parser, which a
// damaged or hostile project can drive out of bounds: it reads past the end of the text on
// invalid UTF-8 and after a numeric character reference left open, and loops forever on a
// processing instruction inside an element. The framework version we build on has no fix.
//
// Nothing here allocates outside expat, whose own allocation failures end the parse as an error,
// so a restore can't throw; and nothing may throw through expat's C frames in any case.

namespace
{
    constexpr int headerSize = 8;

    // Earlier builds ignored a text with more than 64 '<' characters, so no document of more
    // than 63 elements ever restored; such a document stays ignored. The processor writes one.
    constexpr int maxElements = 63;

    juce::uint32 readLittleEndian (const unsigned char* bytes) noexcept
    {
        return juce::uint32 { bytes[0] } | (juce::uint32 { bytes[1] } << 8)
             | (juce::uint32 { bytes[2] } << 16) | (juce::uint32 { bytes[3] } << 24);
    }

    struct ParserDeleter
    {
        void operator() (XML_Parser parser) const noexcept    { XML_ParserFree (parser); }
    };

    using ParserPointer = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter>;

    /** What the parse has found so far; handed to expat's handlers as their user data. */
    struct Document
    {
        explicit Document (XML_Parser parserToStop) noexcept : parser (parserToStop) {}

        XML_Parser parser;
        int elementCount = 0;
        bool rejected = false;
        bool isTikko = false;
        StateChunkReader::Settings settings;

        void reject() noexcept
        {
            rejected = true;
            XML_StopParser (parser, XML_FALSE);
        }

        static Document& from (void* userData) noexcept     { return *static_cast<Document*> (userData); }

        static void startElement (void* userData, const XML_Char* name, const XML_Char** attributes) noexcept
        {
            auto& document = from (userData);

            if (++document.elementCount > maxElements)
            {
                document.reject();
                return;
            }

            if (document.elementCount > 1)
                return;

            // As juce::XmlElement::hasTagName compares: character by character after conversion
            // to upper case. Expat has already checked that the name is valid UTF-8.
            document.isTikko = juce::CharPointer_UTF8 (name).compareIgnoreCase (juce::CharPointer_UTF8 ("Tikko")) == 0;

            // Expat refuses a document that repeats an attribute, so each name is found once.
            for (auto** attribute = attributes; *attribute != nullptr; attribute += 2)
            {
                if (std::strcmp (attribute[0], "ppqn") == 0)
                    document.settings.ppqn = StateChunkReader::readInteger (attribute[1]);
                else if (std::strcmp (attribute[0], "multiplier") == 0)
                    document.settings.multiplier = StateChunkReader::readInteger (attribute[1]);
            }
        }

        // A document type can declare entities that expand into further text and markup; the
        // processor's documents never have one. Expat may still report a declaration that it has
        // read when the parse is stopped, so entity declarations are refused too.
        static void startDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int) noexcept
        {
            from (userData).reject();
        }

        static void entityDeclaration (void* userData, const XML_Char*, int, const XML_Char*, int,
                                       const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) noexcept
        {
            from (userData).reject();
        }
    };
}

std::optional<StateChunkReader::Settings> StateChunkReader::read (const void* data, int sizeInBytes) noexcept
{
    // The framing of the framework's binary XML reader: the magic, a positive length, and the
    // text up to that length or the first zero byte.
    if (data == nullptr || sizeInBytes <= headerSize)
        return {};

    const auto* bytes = static_cast<const unsigned char*> (data);

    if (readLittleEndian (bytes) != magic)
        return {};

    const auto recordedLength = readLittleEndian (bytes + 4);

    if (recordedLength == 0 || recordedLength > static_cast<juce::uint32> (std::numeric_limits<int>::max()))
        return {};

    // A chunk cut short of the length it records is damaged: what is left could still read as a
    // document (an element cut inside its attributes reads as one without them), and the restore
    // would put defaults in place of the settings that were lost.
    if (recordedLength > static_cast<juce::uint32> (sizeInBytes - headerSize))
        return {};

    const auto* text = reinterpret_cast<const char*> (bytes + headerSize);
    const auto* end = static_cast<const char*> (std::memchr (text, 0, recordedLength));
    const auto textLength = end != nullptr ? static_cast<int> (end - text) : static_cast<int> (recordedLength);

    ParserPointer parser { XML_ParserCreate ("UTF-8") };

    if (parser == nullptr)
        return {};

    Document document (parser.get());
    XML_SetUserData (parser.get(), &document);
    XML_SetStartElementHandler (parser.get(), Document::startElement);
    XML_SetStartDoctypeDeclHandler (parser.get(), Document::startDoctype);
    XML_SetEntityDeclHandler (parser.get(), Document::entityDeclaration);

    const auto status = XML_Parse (parser.get(), text, textLength, XML_TRUE);

    if (status != XML_STATUS_OK || document.rejected || ! document.isTikko)
        return {};

    return document.settings;
}

juce::uint32 StateChunkReader::readInteger (const char* text) noexcept
{
    const auto isSpace = [] (char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };

    while (isSpace (*text))
        ++text;

    const auto isNegative = *text == '-';

    if (*text == '-' || *text == '+')
        ++text;

    // The C library reads into a signed 64-bit value and holds one beyond its range at the
    // range's end; the framework then keeps the low 32 bits.
    const auto limit = isNegative ? juce::uint64 { 1 } << 63 : (juce::uint64 { 1 } << 63) - 1;
    auto magnitude = juce::uint64 { 0 };

    for (; *text >= '0' && *text <= '9'; ++text)
    {
        const auto digit = static_cast<juce::uint64> (*text - '0');

        if (magnitude > (limit - digit) / 10)
        {
            magnitude = limit;
            continue;
        }

        magnitude = magnitude * 10 + digit;
    }

    return static_cast<juce::uint32> (isNegative ? juce::uint64 { 0 } - magnitude : magnitude);
}
