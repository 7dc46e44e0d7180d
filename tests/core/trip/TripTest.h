#pragma once

// The fixture of the trip's tests: a trip with its settings, announcement
// tape and ticket preview, and no window at all. Sounds go to a recorder, the
// tape speaks through a recording voice, time is a manual clock that can
// look at the trip while it waits, and the fare and announcement folders are
// the test's own folder. The route table and its cursor start empty.

#include "core/route/RouteData.h"
#include "core/settings/Settings.h"
#include "core/sound/AnnouncementTape.h"
#include "core/ticket/TicketPreview.h"
#include "core/trip/Trip.h"
#include "support/FolderTest.h"
#include "support/Recorders.h"
#include "support/WatchingClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class TripTest : public FolderTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Clock::setInstance(&m_clock);
        routedata::clearTable();
        routedata::cursor() = RouteCursor{};
        m_settings = std::make_unique<Settings>();
        m_tape = std::make_unique<AnnouncementTape>(*m_settings, m_sound);
        m_tape->init([this]() -> std::unique_ptr<Voice> {
            auto voice = std::make_unique<RecordingVoice>();
            m_voice = voice.get();
            return voice;
        });
        m_trip = std::make_unique<Trip>(*m_settings, m_sound, *m_tape, m_preview);
        QObject::connect(m_trip.get(), &Trip::refused, [this](const QString &message) { m_refusals << message; });
        setOptions([this](Options &o) {
            o.fareFolder = m_dir.path();
            o.tapeFolder = m_dir.path();
        });
    }

    void TearDown() override
    {
        m_trip.reset();
        m_tape.reset();
        m_settings.reset();
        Clock::setInstance(nullptr);
    }

    Trip &trip() { return *m_trip; }
    Settings &settings() { return *m_settings; }
    AnnouncementTape &tape() { return *m_tape; }
    TicketPreview &preview() { return m_preview; }

    // Changes the options as the options dialog's "OK" would.
    void setOptions(const std::function<void(Options &)> &change)
    {
        Options o = settings().options();
        change(o);
        settings().setOptions(o);
    }

    // ---- commands
    // Presses keypad keys: digits, 'R' for 系統 and 'S' for 区間.
    void keypad(const char *keys)
    {
        for (const char *k = keys; *k; ++k) {
            if (*k == 'R')
                trip().pressRouteKey();
            else if (*k == 'S')
                trip().pressSectionKey();
            else
                trip().pressDigit(*k - '0');
        }
    }
    // Route digits, section digits, then the keypad panel's "リセット".
    void setRouteByKeypad(const char *route, const char *section)
    {
        keypad((QByteArray("R") + route + "S" + section).constData());
        trip().setRouteFromKeypad();
    }

    // ---- what the trip shows
    // The value of a fare cell; an invalid QVariant when it shows no value.
    QVariant fare(int cell)
    {
        const CellContent &c = trip().cell(cell);
        return c.kind == CellContent::Kind::Value ? c.value : QVariant();
    }
    bool cellBlank(int cell) { return trip().cell(cell).kind == CellContent::Kind::Blank; }
    bool cellAllLit(int cell) { return trip().cell(cell).kind == CellContent::Kind::AllLit; }
    RouteCursor cursor() const { return routedata::cursor(); }

    WatchingClock m_clock;
    RecordingSound m_sound;
    TicketPreview m_preview;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<AnnouncementTape> m_tape;
    std::unique_ptr<Trip> m_trip;
    RecordingVoice *m_voice = nullptr;
    // The messages the trip refused a command with, oldest first.
    QStringList m_refusals;
};
