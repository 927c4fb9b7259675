// Mends what the framework writes into the LV2 bundle's dsp.ttl; runs after it, and may
// run again.
//
// - Scale points: each discrete parameter has its real range (a choice of six runs from 0
//   to 5, which is also what the plug-in takes from a host) but its scale points sit at
//   normalised values (0, 0.2, ... 1), so a host that offers the labels selects the wrong
//   entries. They are spread over the range instead.
// - The maintainer's e-mail is written as a bare address, which hosts resolve against the
//   file itself: it becomes a mailto: address.
//   corvane_lv2_mend_turtle <bundle>/dsp.ttl

#include <cstdio>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>

namespace
{
    std::string formatted (double value)
    {
        char text[32];
        std::snprintf (text, sizeof (text), "%g", value);
        return text;
    }

    /** One parameter's description with its scale points spread over its range. */
    std::string placeScalePoints (const std::string& block)
    {
        static const std::regex minimum (R"(lv2:minimum (-?[0-9.eE+-]+))"), maximum (R"(lv2:maximum (-?[0-9.eE+-]+))");
        static const std::regex value (R"(rdf:value [^ ;\n]+)");
        std::smatch low, high;
        if (! std::regex_search (block, low, minimum) || ! std::regex_search (block, high, maximum))
            return block;

        const auto start = std::stod (low[1].str()), end = std::stod (high[1].str());
        const auto numPoints = std::distance (std::sregex_iterator (block.begin(), block.end(), value), std::sregex_iterator());
        if (numPoints < 2)
            return block;

        std::string placed;
        auto rest = block.cbegin();
        long index = 0;
        for (std::sregex_iterator point (block.begin(), block.end(), value), last; point != last; ++point, ++index)
        {
            placed.append (rest, block.cbegin() + point->position());
            placed += "rdf:value " + formatted (start + (end - start) * (double) index / (double) (numPoints - 1));
            rest = block.cbegin() + point->position() + point->length();
        }
        placed.append (rest, block.cend());
        return placed;
    }
}

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: corvane_lv2_mend_turtle <bundle>/dsp.ttl\n";
        return 2;
    }

    std::stringstream read;
    {
        std::ifstream in (argv[1], std::ios::binary);
        if (! in)
        {
            std::cerr << "corvane_lv2_mend_turtle: cannot read " << argv[1] << "\n";
            return 1;
        }
        read << in.rdbuf();
    }
    static const std::regex bareAddress (R"(foaf:mbox <([^:>]+@[^>]+)>)");
    const auto turtle = std::regex_replace (read.str(), bareAddress, "foaf:mbox <mailto:$1>");

    // Parameters are separated by blank lines; only those with an enumeration change.
    std::string result;
    for (std::string::size_type from = 0; from < turtle.size();)
    {
        const auto blankLine = turtle.find ("\n\n", from);
        const auto end = blankLine == std::string::npos ? turtle.size() : blankLine + 2;
        const auto block = turtle.substr (from, end - from);
        result += block.find ("lv2:enumeration") != std::string::npos && block.find ("a lv2:Parameter") != std::string::npos
                    ? placeScalePoints (block) : block;
        from = end;
    }

    std::ofstream out (argv[1], std::ios::binary | std::ios::trunc);
    out << result;
    if (! out.flush())
    {
        std::cerr << "corvane_lv2_mend_turtle: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
