// The custom filter file as the user meets it in the converter's window: the dialog picked,
// cancelled or left open when the window closes, while blocks load files behind it, and
// the reason a file could not be used.
#include "ParameterIds.h"
#include "ProcessorProperties.h"
#include "support/EditorHarness.h"
#include "support/FilterSetFiles.h"

#include <gtest/gtest.h>

namespace
{
    namespace id = ParameterIds;

    /** The editor on a playing processor, with the file dialog replaced by a stand-in
        (no dialog opens without a display). */
    struct FilterDialog : testing::Test, EditorHarness
    {
        FilterDialog()
        {
            processor.setPlayConfigDetails (8, 9, 48000.0, 256);
            processor.prepareToPlay (48000.0, 256);
            playUntilTheFiltersSettle();
        }

        ~FilterDialog() override { previousFile.deleteFile(); }

        void openWithStandInDialog()
        {
            open();
            editor->openFilterFileDialog = [this] { ++dialogsOpened; };
        }

        void playUntilTheFiltersSettle() { testsupport::playUntilFiltersSettle (processor, 256); }

        void pickCustom() { child<juce::ComboBox> ("filterBox").setSelectedItemIndex (5, juce::sendNotificationSync); }

        const juce::File previousFile = testsupport::writeFilterSet (2);
        int dialogsOpened = 0;
    };

    TEST_F (FilterDialog, cancelling_or_closing_restores_the_choice_before_custom_while_blocks_load_the_previous_file)
    {
        for (const auto closeWindow : { false, true })
        {
            SCOPED_TRACE (closeWindow ? "window closed under the dialog" : "dialog cancelled");
            processor.setCustomFilterPath (previousFile.getFullPathName());
            set (id::filter, 2.0f); // "Type 1 LN"
            playUntilTheFiltersSettle();
            openWithStandInDialog();

            pickCustom();
            EXPECT_EQ (dialogsOpened, 1);
            EXPECT_EQ (get (id::filter), 5.0f);

            // While the dialog is open, blocks put the previous file in force, which
            // becomes "Previous Custom Filter" and moves the box.
            playUntilTheFiltersSettle();
            ASSERT_EQ (get (id::filter), 4.0f);

            if (closeWindow)
            {
                editor.reset();
            }
            else
            {
                editor->customFilterChosen ({});
                EXPECT_EQ (child<juce::ComboBox> ("filterBox").getSelectedItemIndex(), 2);
                editor.reset();
            }
            EXPECT_EQ (get (id::filter), 2.0f);
            dialogsOpened = 0;
        }
    }

    TEST_F (FilterDialog, a_picked_file_is_named_stored_and_loaded_and_one_that_fails_says_why)
    {
        openWithStandInDialog();
        auto& box = child<juce::ComboBox> ("filterBox");
        pickCustom();
        editor->customFilterChosen (previousFile);
        EXPECT_EQ (box.getItemText (4), previousFile.getFileNameWithoutExtension());
        EXPECT_TRUE (box.isItemEnabled (5));
        EXPECT_EQ (processor.parameters.state.getProperty (ProcessorProperties::customFilterPath).toString(), previousFile.getFullPathName());

        playUntilTheFiltersSettle();
        EXPECT_EQ (processor.getCompensationFilterState(), FilterLoadState::inForce);
        EXPECT_EQ (get (id::filter), 4.0f);
        EXPECT_EQ (box.getSelectedItemIndex(), 4);
        tick();
        EXPECT_EQ (child<juce::Label> ("filterProblemLabel").getText(), "");

        const auto broken = testsupport::writeFilterSet (2, 63);
        pickCustom();
        editor->customFilterChosen (broken);
        playUntilTheFiltersSettle();
        tick();
        EXPECT_EQ (child<juce::Label> ("filterProblemLabel").getText(),
                   "Filters not loaded: " + broken.getFileName() + " has 63 channels; a filter set has 64");
        broken.deleteFile();
    }
}
