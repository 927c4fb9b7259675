// What LV2 hosts read from the built bundle, read with lilv as they read it: every label of
// a choice or switch sits at the value that selects it, and the author's addresses are
// addresses.
#include "PluginProcessor.h"

#include <gtest/gtest.h>
#include <lilv/lilv.h>

namespace
{
    // Each parameter's URI is this one, a colon, and the parameter ID.
    constexpr const char* pluginUri = "urn:tarnwick:corvane-converter";

    // Owns the lilv world for one test, loading the bundle in the constructor and freeing the
    // world on destruction. Each node made with uri() is the caller's to free.
    struct Lv2World
    {
        Lv2World()
        {
            // The trailing slash is needed because a bundle URI names a directory.
            auto* bundle = lilv_new_file_uri (world, nullptr, CORVANE_LV2_BUNDLE "/");
            lilv_world_load_bundle (world, bundle);
            lilv_node_free (bundle);

            // lilv reads a plug-in's description when it is first asked about it.
            auto* plugin = uri (pluginUri);
            lilv_world_load_resource (world, plugin);
            lilv_node_free (plugin);
        }
        ~Lv2World() { lilv_world_free (world); }

        LilvNode* uri (const char* text) { return lilv_new_uri (world, text); }

        // Initialised at its declaration, so the world exists before the constructor body uses it.
        LilvWorld* world = lilv_world_new();
    };

    TEST (Lv2Description, every_choice_label_sits_at_the_value_that_selects_it)
    {
        Lv2World lv2;
        auto* scalePoint = lv2.uri (LILV_NS_LV2 "scalePoint");
        auto* label = lv2.uri (LILV_NS_RDFS "label");
        auto* value = lv2.uri (LILV_NS_RDF "value");

        // Built in-process, the processor gives the parameter list. Only discrete ranged
        // parameters are expected to carry scale points.
        const TessaroAudioProcessor processor;
        auto numDiscrete = 0;
        for (auto* parameter : processor.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            if (ranged == nullptr || ! ranged->isDiscrete())
                continue;
            ++numDiscrete;

            const auto id = ranged->getParameterID();
            auto* subject = lv2.uri ((juce::String (pluginUri) + ":" + id).toRawUTF8());
            auto* points = lilv_world_find_nodes (lv2.world, subject, scalePoint, nullptr);
            // There must be exactly one scale point per step of the parameter.
            ASSERT_EQ ((int) lilv_nodes_size (points), ranged->getNumSteps()) << id;

            LILV_FOREACH (nodes, i, points)
            {
                const auto* point = lilv_nodes_get (points, i);
                auto* text = lilv_world_get (lv2.world, point, label, nullptr);
                auto* number = lilv_world_get (lv2.world, point, value, nullptr);
                ASSERT_TRUE (text != nullptr && number != nullptr) << id;

                // What the plug-in makes of the value a host sends for this label.
                const auto selected = ranged->getText (ranged->convertTo0to1 (lilv_node_as_float (number)), 1024);
                EXPECT_EQ (selected, juce::String (lilv_node_as_string (text))) << id << " at " << lilv_node_as_float (number);
                lilv_node_free (text);
                lilv_node_free (number);
            }
            lilv_nodes_free (points);
            lilv_node_free (subject);
        }
        EXPECT_EQ (numDiscrete, 8); // orientation, output, filter, high-pass, activate R, mic type, cut-off, MS output

        for (auto* node : { scalePoint, label, value })
            lilv_node_free (node);
    }

    TEST (Lv2Description, names_the_author_by_mail_and_web_address_and_the_preset_default)
    {
        Lv2World lv2;
        auto* uri = lv2.uri (pluginUri);
        // The plug-in object belongs to the world, so only the nodes are freed below.
        const auto* plugin = lilv_plugins_get_by_uri (lilv_world_get_all_plugins (lv2.world), uri);
        ASSERT_NE (plugin, nullptr);

        auto* email = lilv_plugin_get_author_email (plugin);
        auto* homepage = lilv_plugin_get_author_homepage (plugin);
        ASSERT_TRUE (email != nullptr && homepage != nullptr);
        EXPECT_EQ (juce::String (lilv_node_as_uri (email)), "mailto:corvane@tarnwick.audio");
        EXPECT_EQ (juce::String (lilv_node_as_uri (homepage)), "https://tarnwick.audio/corvane");

        auto* presetClass = lv2.uri ("http://lv2plug.in/ns/ext/presets#Preset");
        auto* label = lv2.uri (LILV_NS_RDFS "label");
        auto* presets = lilv_plugin_get_related (plugin, presetClass);
        // Exactly one preset may be related to the plug-in, and its label must be "Default".
        ASSERT_EQ (lilv_nodes_size (presets), 1u);
        LILV_FOREACH (nodes, i, presets)
        {
            const auto* preset = lilv_nodes_get (presets, i);
            // As with the plug-in in Lv2World, the preset's resource is loaded before its label is
            // read.
            lilv_world_load_resource (lv2.world, preset);
            auto* name = lilv_world_get (lv2.world, preset, label, nullptr);
            ASSERT_NE (name, nullptr);
            EXPECT_STREQ (lilv_node_as_string (name), "Default");
            lilv_node_free (name);
        }
        lilv_nodes_free (presets);
        for (auto* node : { uri, email, homepage, presetClass, label })
            lilv_node_free (node);
    }
}
