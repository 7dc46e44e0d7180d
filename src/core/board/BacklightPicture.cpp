/*
 * Decides which picture the board shows for a backlight state and words the message for a picture
 * that fails. pictureFor only chooses and checks that the file exists; loading it is left to the
 * caller.
 */
#include "core/board/BacklightPicture.h"

#include "core/platform/RtError.h"

#include <QFileInfo>

namespace backlight {

PictureChoice pictureFor(const Options &options, Backlight state)
{
    // The state's number indexes both option arrays, so their entries must follow the order of the
    // Backlight enum.
    const auto index = static_cast<size_t>(state);
    // A user file counts only when the rule is Individual and this state's own source is UserFile;
    // otherwise the built-in picture is used.
    if (options.panelPictureRule != PanelPictureRule::Individual ||
        options.panelPictureSources[index] != PictureSource::UserFile)
        return {PictureChoice::Source::BuiltIn, QString()};
    // A missing file (or an empty path) keeps the picture shown now.
    const QString &path = options.panelPictureFiles[index];
    if (!fileExists(path))
        return {PictureChoice::Source::Unchanged, QString()};
    return {PictureChoice::Source::UserFile, path};
}

bool fileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

QString errorText(int number)
{
    QString text = QStringLiteral("エラーです。\n\nエラーコード：") + QString::number(number);
    switch (number) {
    case RtError::OutOfMemory:
    case RtError::OutOfStack:
    case RtError::InternalError:
        text += QStringLiteral("　内部的なエラーです。Talvenkoへ報告してください。エラー場所：frmCtl.Option4_Click()");
        break;
    case RtError::FileNotFound:
    case RtError::PathFileAccessError:
    case RtError::PathNotFound:
        text += QStringLiteral("　画像ファイルが見つからないか、指定している場所が不正です。");
        break;
    case RtError::DeviceIoError:
    case RtError::DeviceUnavailable:
        text += QStringLiteral("　デバイスエラーもしくは準備が出来ていません。");
        break;
    case RtError::InvalidPicture:
        text += QStringLiteral("　指定した画像の内容が不正です。この部分では扱えません。");
        break;
    // Other numbers get no explanation, only the heading and the number.
    default:
        break;
    }
    return text;
}

} // namespace backlight
