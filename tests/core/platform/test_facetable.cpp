// The face table with a GUI application: every face names a family that is
// really installed (Qt draws it, nothing is substituted), the outline files
// of the stop-name display's fallback exist, and loading fontconfig on a
// thread of its own changes none of the answers.
#include "core/platform/FaceTable.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFontInfo>

namespace {

using faces::Face;

TEST(FaceTable, EveryFaceIsAnInstalledFamily)
{
    // Started and waited for twice, as a careless caller might: harmless.
    faces::startLoadingInBackground();
    faces::startLoadingInBackground();
    faces::waitLoaded();
    faces::waitLoaded();
    const Face all[] = {Face::Gothic,       Face::Mincho,       Face::PGothic,         Face::SegmentFontA,
                        Face::SegmentFontB, Face::SegmentFontC, Face::TicketNumberFont};
    for (Face face : all) {
        const QString family = faces::family(face);
        SCOPED_TRACE(family.toStdString());
        ASSERT_FALSE(family.isEmpty());
        const QFont font = faces::font(face, 12);
        EXPECT_EQ(QFontInfo(font).family(), family);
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
