// The Standalone application: the framework's window around the converter, with one
// difference: the input is live from the start. A converter exists to process what comes
// in; muted, it plays silence and looks broken. A user who muted it keeps that choice.

#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace
{
    class ConverterStandaloneApp final : public juce::JUCEApplication
    {
    public:
        ConverterStandaloneApp()
        {
            juce::PropertiesFile::Options options;
            options.applicationName = getApplicationName();
            options.filenameSuffix = ".settings";
            options.folderName = "~/.config";
            settings.setStorageParameters (options);
        }

        const juce::String getApplicationName() override { return JucePlugin_Name; }
        const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
        bool moreThanOneInstanceAllowed() override { return true; }
        void anotherInstanceStarted (const juce::String&) override {}

        void initialise (const juce::String&) override
        {
            auto* userSettings = settings.getUserSettings();
            if (! userSettings->containsKey (muteInputKey))
                userSettings->setValue (muteInputKey, false);

            window = std::make_unique<juce::StandaloneFilterWindow> (
                getApplicationName(),
                juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                userSettings, false);
            window->setVisible (true);
        }

        void shutdown() override
        {
            window = nullptr;
            settings.saveIfNeeded();
        }

        void systemRequestedQuit() override
        {
            if (window != nullptr)
                window->pluginHolder->savePluginState();

            // A dialog still open (the audio settings, a file chooser) closes first.
            if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
                juce::Timer::callAfterDelay (100, [] { if (auto* app = getInstance()) app->systemRequestedQuit(); });
            else
                quit();
        }

    private:
        static constexpr const char* muteInputKey = "shouldMuteInput"; // the framework's setting

        juce::ApplicationProperties settings;
        std::unique_ptr<juce::StandaloneFilterWindow> window;
    };
}

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication() { return new ConverterStandaloneApp(); }
