// corvane-control-snapshots OUTPUT_FOLDER
//
// Pictures of Corvane Control: a contact sheet of its embedded pictures, a gallery of its
// styled controls, and the app's window against the simulated microphone that the
// simulated build starts with. With a display
// (run it under xvfb-run -a) the window is a real one on the desktop and its timer runs
// for a second; without one the panel is rendered offscreen after the same ticks.
#include "ContactSheet.h"
#include "AppResources.h"
#include "CorvaneHIDApplication.h"
#include "MainComponent.h"
#include "StyledControlsGallery.h"

#include <iostream>

namespace
{
    bool hasDisplay()
    {
        return juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()
            && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    juce::Image panelOffscreen()
    {
        MainComponent panel;
        panel.stopTimer();
        for (int tick = 0; tick <= MainComponent::waitingTicks; ++tick)
            panel.timerCallback();
        panel.timerCallback();   // the pictures' opacity follows the applied knobs
        return snapshotOf (panel);
    }
}

/** A JUCE application, so the window lives on the desktop as the app's own does (with the
    framework's X error handling) and the panel's timer runs on the real message loop. */
class ControlSnapshots : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Corvane Control snapshots"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override
    {
        const auto argument = commandLine.unquoted().trim();
        folder = juce::File::getCurrentWorkingDirectory().getChildFile (argument.isNotEmpty() ? argument : "snapshots");
        folder.createDirectory();

        std::vector<SheetEntry> artwork;
        for (auto item : AppResources::allItems)
            addArtwork (artwork, (int) item, AppResources::image (item));
        ok &= writePng (makeContactSheet (artwork), folder.getChildFile ("control-artwork.png"));

        {
            StyledControlsGallery gallery { Tarnwick_LookAndFeel::Deliverable::controlApp };
            ok &= writePng (snapshotOf (gallery), folder.getChildFile ("control-controls.png"));
        }

        if (! hasDisplay())
        {
            std::cout << "no display: rendering the panel offscreen (run under xvfb-run -a for the real window)\n";
            ok &= writePng (panelOffscreen(), folder.getChildFile ("control-window.png"));
            finish();
            return;
        }

        window = std::make_unique<CorvaneHIDApplication::MainWindow> ("Corvane Control");
        window->setSize (700, 440);   // larger than the panel, which stays centred
        juce::Timer::callAfterDelay (1200, [this]
        {
            auto* content = window->getContentComponent();
            ok &= writePng (content->createComponentSnapshot (content->getLocalBounds()), folder.getChildFile ("control-window.png"));
            finish();
        });
    }

    void shutdown() override { window = nullptr; }

private:
    void finish()
    {
        setApplicationReturnValue (ok ? 0 : 1);
        quit();
    }

    juce::File folder;
    bool ok = true;
    std::unique_ptr<CorvaneHIDApplication::MainWindow> window;
};

START_JUCE_APPLICATION (ControlSnapshots)
