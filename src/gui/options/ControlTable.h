#pragma once

#include <QWidget>
#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <span>

// The options dialog is laid out from tables: one row for each control, in
// the order the controls are made, which is also their order on the screen
// (a later control lies over an earlier one) and the order the Tab key
// follows. A place is given as designed: x, y, width and height in twips
// within the control's container (15 twips to a pixel); a width or height of
// 0 sizes the control to its caption.
namespace controltable {

enum class Kind {
    Frame,        // a titled frame; it hides what lies behind it
    Label,        // a caption sized to its text or, given a width and a height, a wrapped note
    ValueBox,     // a sunken box showing a value, right-aligned
    CaptionPart,  // a further part of another control's caption, placed after a list that lies in its gap
    CheckBox,     // a check box whose caption wraps
    OptionButton, // an option (radio) button whose caption wraps
    Button,       // a push button
    PageButton,   // a push-style option button that stays down, its caption wrapped and centred
    TextBox,      // a one-line text box (a path)
    List,         // a drop-down list that allows no typing
    ColorSwatch,  // a push button that shows a colour instead of a caption (a colour setting)
    ListBox,      // a list of lines
    CommentBox,   // a read-only, grey text area with a vertical scroll bar
    DigitPreview, // a seven-segment cell that sizes itself
};

struct Place
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A place as designed, in twips.
constexpr Place inTwips(int x, int y, int width = 0, int height = 0)
{
    return {x, y, width, height};
}

// The few properties in which a control differs from the others of its kind.
struct Extras
{
    std::optional<qint32> color = std::nullopt;      // a colour button's colour as designed (0x00BBGGRR)
    std::optional<qint32> background = std::nullopt; // a label drawn on a strip of this colour
    bool selected = false;                           // an option button chosen as designed
    bool opaque = false;                             // its background hides what lies behind its caption
    bool seeThrough = false;                         // a note laid over a strip of colour, which shows through it
    const char *owner = nullptr; // a caption part: the object name of the control whose caption it continues
};

inline Extras colored(qint32 color)
{
    return {.color = color};
}
inline Extras onStrip(qint32 color)
{
    return {.background = color};
}
inline Extras chosen()
{
    return {.selected = true};
}
inline Extras opaque()
{
    return {.opaque = true};
}
inline Extras seeThrough()
{
    return {.seeThrough = true};
}
inline Extras continuing(const char *owner)
{
    return {.owner = owner};
}

// Where a control is kept once made: the address of a window's member of
// the control's own class (or of a base class of it).
class Keep
{
public:
    Keep(std::nullptr_t) {}
    template <class T> Keep(T **member) : m_member(member), m_store(&store<T>) {}

    // Keeps w; false when w is not of the member's class.
    bool operator()(QWidget *w) const { return !m_member || m_store(m_member, w); }

private:
    template <class T> static bool store(void *member, QWidget *w)
    {
        T *typed = qobject_cast<T *>(w);
        *static_cast<T **>(member) = typed;
        return typed != nullptr;
    }

    void *m_member = nullptr;
    bool (*m_store)(void *member, QWidget *w) = nullptr;
};

struct Control
{
    Kind kind;
    const char *name;        // the object name
    const char16_t *caption; // nullptr for none
    Place place;             // twips
    const char *parent;      // the object name of the frame it lies in, made by a row before it; nullptr: the container
    Keep keep;
    Extras extras = {};
};

// Makes the controls of rows in container, in order.
void make(QWidget *container, std::span<const Control> rows);

} // namespace controltable
