#pragma once

// Corvane Control's application shell: one resizable window holding the control panel.
// Everything about the microphone lives in the panel.

#include <juce_gui_basics/juce_gui_basics.h>

class CorvaneHIDApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Corvane Control"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;

    /** The main window; its content is the control panel, centred when the window grows. */
    class MainWindow : public juce::DocumentWindow
    {
    public:
        explicit MainWindow (const juce::String& name);
        void closeButtonPressed() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
    };

private:
    std::unique_ptr<MainWindow> mainWindow;
};
