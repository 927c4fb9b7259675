// Restoring from damaged or hostile blocks never crashes, never reads past the block
// (CI runs this under AddressSanitizer too) and leaves the current state in place.
#include "ParameterIds.h"
#include "PluginProcessor.h"
#include "support/ProcessorDriving.h"

#include <gtest/gtest.h>

namespace
{
    struct HostileBlock
    {
        const char* description;
        std::vector<unsigned char> bytes;
        bool readable = false; ///< holds a whole valid state despite its damage
    };

    void PrintTo (const HostileBlock& b, std::ostream* os) { *os << b.description; }

    std::vector<unsigned char> header (uint32_t magic, uint32_t length)
    {
        std::vector<unsigned char> bytes;
        for (auto word : { magic, length })
            for (int i = 0; i < 4; ++i)
                bytes.push_back ((unsigned char) (word >> (8 * i)));
        return bytes;
    }

    std::vector<unsigned char> operator+ (std::vector<unsigned char> a, const std::string& text)
    {
        a.insert (a.end(), text.begin(), text.end());
        return a;
    }

    constexpr uint32_t magic = 0x21324356;
    const std::string validXml = R"(<?xml version="1.0" encoding="UTF-8"?> <CorvaneParams customFiltMat="None" hasLoadedBefore="1"><PARAM id="trim" value="-3"/></CorvaneParams>)";

    std::vector<HostileBlock> hostileBlocks()
    {
        return {
            { "five_bytes", { 'V', 'C', '2', '!', 0 } },
            { "header_only", header (magic, 10) },
            { "wrong_magic", header (0x12345678, (uint32_t) validXml.size()) + validXml },
            { "zero_length", header (magic, 0) + validXml },
            { "huge_length", header (magic, 0x7fffffff) + validXml.substr (0, 40) },
            { "negative_length", header (magic, 0xffffffff) + validXml },
            { "length_past_the_end", header (magic, 100000) + validXml, true }, // the text stops at the block's end
            { "no_terminator", header (magic, (uint32_t) validXml.size()) + validXml.substr (0, validXml.size() - 20) },
            { "not_xml", header (magic, 18) + std::string ("this is not xml!!!") },
            { "wrong_root", header (magic, 60) + std::string (R"(<OtherPlugin><PARAM id="trim" value="-3"/></OtherPlugin>   )") },
            { "binary_noise", header (magic, 64) + std::string (64, '\xff') },
            // Found by fuzzing: the framework's XML parser reads past a cut-off UTF-8 sequence.
            { "cut_off_utf8", header (magic, 4) + std::string ("<a>\xF4") },
            { "cut_off_utf8_in_a_state", header (magic, 40) + std::string ("<CorvaneParams customFiltMat=\"\xF4\x8F") },
        };
    }

    class HostileState : public testing::TestWithParam<HostileBlock> {};

    TEST_P (HostileState, is_read_only_within_its_bounds_and_refused_unless_whole)
    {
        TessaroAudioProcessor processor;
        testsupport::setParameter (processor, ParameterIds::trim, 5.0f);

        const auto& bytes = GetParam().bytes;
        // A copy of exactly the block's size, so that any read past it is caught.
        std::unique_ptr<unsigned char[]> exact (new unsigned char[bytes.size()]);
        std::copy (bytes.begin(), bytes.end(), exact.get());
        processor.setStateInformation (exact.get(), (int) bytes.size());

        EXPECT_EQ (processor.parameters.getRawParameterValue (ParameterIds::trim)->load(), GetParam().readable ? -3.0f : 5.0f);
        EXPECT_EQ ((bool) processor.parameters.state.getProperty ("hasLoadedBefore"), GetParam().readable);
    }

    INSTANTIATE_TEST_SUITE_P (Blocks, HostileState, testing::ValuesIn (hostileBlocks()),
                              [] (const testing::TestParamInfo<HostileBlock>& testInfo) { return std::string (testInfo.param.description); });
}
