#pragma once

#include "ManualClock.h"
#include "RecordingView.h"
#include "TestSettings.h"

#include "tracker/TrackerContext.h"

#include <QTemporaryDir>

// A tracker context of its own for one test: settable clock, private settings
// file and data folder, and a view that records what it was asked.
struct TrackerFixture {
    ManualClock clock;
    TestSettings settings;
    RecordingView view;
    QTemporaryDir folder;
    TrackerContext context{clock, *settings, view, folder.path()};
};
