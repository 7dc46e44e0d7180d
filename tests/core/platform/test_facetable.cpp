// The face table with a GUI application: every face names a family that is
// really installed (Qt draws it, nothing is substituted), the outline files
// of the stop-name display's fallback exist, and the start-up's font thread
// (fontconfig loaded, the families found by fontconfig, Qt's font database
// filled) gives the answers Qt's own font database gives.
#include "core/platform/FaceTable.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>

#include <thread>

namespace {

using faces::Face;

TEST(FaceTable, EveryFaceIsAnInstalledFamily)
{
    // Started, let go on and waited for twice, as a careless caller might: harmless.
    faces::startLoadingInBackground();
    faces::startLoadingInBackground();
    // A family asked for before the thread may fill the database is found all the same.
    EXPECT_FALSE(faces::family(Face::Mincho).isEmpty());
    // A task handed over with the fill runs once, on the thread; one handed
    // over after the thread has ended is not run.
    int runs = 0;
    std::thread::id ranOn;
    faces::fillFontDatabaseInBackground([&] {
        ++runs;
        ranOn = std::this_thread::get_id();
    });
    faces::waitLoaded();
    faces::fillFontDatabaseInBackground([&] { ++runs; });
    faces::waitLoaded();
    EXPECT_EQ(runs, 1);
    EXPECT_NE(ranOn, std::this_thread::get_id());
    const Face all[] = {Face::Gothic,       Face::Mincho,       Face::PGothic,         Face::SegmentFontA,
                        Face::SegmentFontB, Face::SegmentFontC, Face::TicketNumberFont};
    for (Face face : all) {
        const QString family = faces::family(face);
        SCOPED_TRACE(family.toStdString());
        ASSERT_FALSE(family.isEmpty());
        const QFont font = faces::font(face, 12);
        EXPECT_EQ(QFontInfo(font).family(), family);
        // Found by fontconfig on the thread, it is a family of Qt's database as Qt names it.
        EXPECT_TRUE(QFontDatabase::hasFamily(family));
        EXPECT_TRUE(QFontDatabase::families().contains(family, Qt::CaseInsensitive));
    }
    // Distinct faces stay distinct: nothing fell back to one common family.
    EXPECT_NE(faces::family(Face::Gothic), faces::family(Face::Mincho));
    EXPECT_NE(faces::family(Face::SegmentFontA), faces::family(Face::SegmentFontB));
}

TEST(FaceTable, OutlineFilesOfTheDotFacesExist)
{
    for (bool mincho : {false, true}) {
        const QString file = faces::dotFaceFiles(mincho, false).outline;
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(QFileInfo(file).isFile());
        EXPECT_EQ(file, faces::outlineFile(mincho ? Face::Mincho : Face::Gothic));
    }
    EXPECT_NE(faces::outlineFile(Face::Gothic), faces::outlineFile(Face::Mincho));
}

} // namespace
