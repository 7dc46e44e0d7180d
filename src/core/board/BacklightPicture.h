#pragma once

#include "core/settings/Options.h"

#include <QString>

// The fare board's picture follows the backlight: the built-in picture of the
// state, or the user's picture file where the options choose one for it.
namespace backlight {

struct PictureChoice
{
    enum class Source {
        BuiltIn,   // the built-in picture of the state
        UserFile,  // the picture file at path
        Unchanged, // a user picture whose file is missing: the picture shown stays
    };
    Source source = Source::BuiltIn;
    QString path;
};

PictureChoice pictureFor(const Options &options, Backlight state);

// True when path names an existing file (not a folder).
bool fileExists(const QString &path);

// The text of the message shown when the picture cannot be shown, by error number.
QString errorText(int number);

} // namespace backlight
