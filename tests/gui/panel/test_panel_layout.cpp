// The control panel's window, its controls at their places, colours and the
// keypad's shape.
#include "PanelTest.h"

namespace {

// One row of the geometry table that EveryControlAtItsPlace walks. Since the rectangle is relative
// to the parent, positions add up: CommandButton1(7) at (22, 38) in Frame1(1), itself at (2, -4),
// starts at (24, 34) in the window.
struct Place
{
    const char *name;
    QRect rect; // in the parent's coordinates
    // Compared with the object name of the parent widget, so "frmCtl" has to be the window's own
    // object name.
    const char *parent;
};

// The panel's design, control by control.
const Place kPlaces[] = {
    {"Frame1(0)", {2, -4, 133, 175}, "frmCtl"},
    {"Frame1(1)", {2, -4, 133, 175}, "frmCtl"},
    {"Label9", {17, 11, 103, 22}, "Frame1(1)"},
    {"Label2(0)", {15, 12, 54, 21}, "Frame1(1)"},
    {"Label2(2)", {86, 12, 31, 18}, "Frame1(1)"},
    {"CommandButton1(7)", {22, 38, 30, 26}, "Frame1(1)"},
    {"CommandButton1(8)", {54, 38, 30, 26}, "Frame1(1)"},
    {"CommandButton1(9)", {86, 38, 30, 26}, "Frame1(1)"},
    {"CommandButton1(4)", {22, 65, 30, 26}, "Frame1(1)"},
    {"CommandButton1(5)", {54, 65, 30, 26}, "Frame1(1)"},
    {"CommandButton1(6)", {86, 65, 30, 26}, "Frame1(1)"},
    {"CommandButton1(1)", {22, 93, 30, 26}, "Frame1(1)"},
    {"CommandButton1(2)", {54, 93, 30, 26}, "Frame1(1)"},
    {"CommandButton1(3)", {86, 93, 30, 26}, "Frame1(1)"},
    {"CommandButton1(0)", {22, 121, 30, 26}, "Frame1(1)"},
    {"CommandButton1(10)", {54, 121, 30, 26}, "Frame1(1)"},
    {"CommandButton1(11)", {86, 121, 30, 26}, "Frame1(1)"},
    {"Command1(1)", {22, 150, 92, 21}, "Frame1(1)"},
    {"List2(0)", {6, 61, 31, 21}, "Frame1(0)"},
    {"List2(1)", {19, 61, 31, 21}, "Frame1(0)"},
    {"List2(2)", {32, 61, 31, 21}, "Frame1(0)"},
    {"List2(3)", {45, 61, 31, 21}, "Frame1(0)"},
    {"List2(4)", {58, 61, 31, 21}, "Frame1(0)"},
    {"List3(0)", {82, 61, 15, 21}, "Frame1(0)"},
    {"List3(1)", {98, 61, 15, 21}, "Frame1(0)"},
    {"List3(2)", {114, 61, 15, 21}, "Frame1(0)"},
    {"Picture1", {71, 55, 11, 31}, "Frame1(0)"},
    {"Command1(0)", {7, 97, 123, 21}, "Frame1(0)"},
    {"Check1", {142, 5, 85, 25}, "frmCtl"},
    {"Command2(0)", {138, 33, 43, 50}, "frmCtl"},
    {"Command2(1)", {182, 33, 46, 50}, "frmCtl"},
    {"grpTape", {139, 84, 86, 85}, "frmCtl"},
    {"Frame2", {231, 4, 113, 48}, "frmCtl"},
    {"Frame6", {230, 52, 115, 94}, "frmCtl"},
    {"Command4", {230, 150, 56, 20}, "frmCtl"},
    {"Command8", {286, 150, 58, 20}, "frmCtl"},
    {"Check4", {329, 3, 22, 20}, "frmCtl"},
    {"picSeirikenPrev", {361, 26, 220, 93}, "frmCtl"},
    {"Combo1", {362, 144, 200, 20}, "frmCtl"},
};

const struct
{
    const char *name;
    const char *text;
} kCaptions[] = {
    {"CommandButton1(0)", "0"},
    {"CommandButton1(9)", "9"},
    {"CommandButton1(10)", "系統"},
    {"CommandButton1(11)", "区間"},
    {"Command1(0)", "リセット"},
    {"Command1(1)", "リセット"},
    {"Label5", "系統設定"},
    {"Label6", "系　統"},
    {"Label7", "区間"},
    {"Label2(1)", "-"},
    {"Check1", "表示消去"},
    {"Command2(0)", "データ戻し"},
    {"Command2(1)", "データ送り"},

    {"cmdTapeBack", "戻し"},
    {"cmdTapeNext", "送り"},
    {"cmdTapeStop", "■"},
    {"cmdTapeSet", "調整"},
    {"Frame2", "バックライト"},
    {"Option4(0)", "OFF"},
    {"Option4(1)", "ON1"},
    {"Option4(2)", "ON2"},
    {"Label3", "ｽｸﾛｰﾙ速度"},
    {"Label8", "ｽｸﾛｰﾙ間隔"},
    {"Label1(0)", "1"},
    {"Label1(1)", "0"},
    {"Check2", "深夜料金"},
    {"Command4", "設定..."},
    {"Command8", "ﾊﾞｰｼﾞｮﾝ"},
    {"Check4", ">>"},
    {"Label4", "整理券プレビュー"},
};

// Reads a caption through whichever Qt base class the widget has: QAbstractButton covers push
// buttons, check boxes and radio buttons alike. Another kind of widget, or null, yields a marker
// that matches no row of kCaptions, so the comparison fails with a readable message.
QString textOf(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    return QStringLiteral("<no caption>");
}

// The blue limit is what separates yellow from white and light grey, which pass the red and green
// tests too.
bool isYellow(const QColor &c)
{
    return c.red() > 200 && c.green() > 200 && c.blue() < 110;
}
// The red limit keeps yellow out: a pixel with red above 200 can pass isYellow but not this.
bool isGreen(const QColor &c)
{
    return c.green() > 150 && c.red() < 110 && c.blue() < 110;
}
// Accepts (0, 0, 0) up to (15, 15, 15), so a slightly off black still counts.
bool isBlack(const QColor &c)
{
    return c.red() < 16 && c.green() < 16 && c.blue() < 16;
}

// Counts the pixels of an area of an image that satisfy a test.
template <typename Test> int countPixels(const QImage &image, const QRect &area, Test test)
{
    int n = 0;
    // QRect's right() and bottom() are the last pixels inside, hence <=. A 6 by 6 area at (4, 4)
    // runs from 4 to 9 and gives at most 36; an empty area gives 0. The area must lie within the
    // image.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixelColor(x, y)))
                ++n;
    return n;
}

// The named controls the Tab key stops at, in its order, from the window on.
QStringList tabStops(QWidget &window)
{
    // Walks Qt's focus chain, which is a ring. The test stands at the end of the loop because the
    // walk starts on the window itself; tested first, it would stop before looking at a single
    // widget.
    QStringList stops;
    QWidget *w = &window;
    do {
        // Looks at the focus policy and the name alone, so disabled or hidden controls are listed
        // as well. Names starting with "qt_" belong to Qt's own inner widgets, such as a scroll
        // area's viewport.
        if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
            stops << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w != &window);
    return stops;
}

} // namespace

using ControlPanelLayoutTest = PanelTest;

TEST_F(ControlPanelLayoutTest, WindowIsTheFixedBlackControlPanel)
{
    EXPECT_EQ(panel().windowTitle(), QStringLiteral("集中操作盤"));
    EXPECT_EQ(panel().size(), QSize(353, 173));
    EXPECT_EQ(panel().minimumSize(), panel().maximumSize()); // not resizable
    const Qt::WindowFlags flags = panel().windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // The window type is a field of several bits, and Qt::Tool shares bits with Qt::Dialog and
    // Qt::Popup. It has to be masked out and compared whole; testing with & alone would accept
    // other types.
    EXPECT_EQ((flags & Qt::WindowType_Mask), Qt::Tool); // kept out of the task bar
    // Column 138 is bare ground between Frame1, whose last column is 2 + 133 - 1 = 134, and
    // Check1, which starts at 142. The next probe, (352, 172), is the bottom right pixel of the
    // 353 by 173 window.
    EXPECT_TRUE(isBlack(panelPixel(138, 2)));
    EXPECT_TRUE(isBlack(panelPixel(352, 172)));
    // Ties the closed width, kept in twips for the outer window, to the same 353 pixels of client
    // width checked above.
    EXPECT_EQ(ControlPanel::clientWidthForOuterTwips(ControlPanel::kClosedWidthTwips), 353);
}

TEST_F(ControlPanelLayoutTest, EveryControlAtItsPlace)
{
    // The list panel's and the preview pane's controls too, made when first asked for.
    ASSERT_NE(panel().listResetButton(), nullptr);
    // These accessor calls must come before the loop: findChild makes nothing, so the rows for the
    // list panel and the preview pane would otherwise come back null.
    ASSERT_NE(panel().companyList(), nullptr);
    for (const Place &p : kPlaces) {
        SCOPED_TRACE(p.name);
        // findChild searches the whole tree below the window, so a control inside a frame is found
        // without naming the frame. The parent check further down then proves it sits in the right
        // one.
        auto *w = panel().findChild<QWidget *>(QString::fromUtf8(p.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), p.rect);
        ASSERT_NE(w->parentWidget(), nullptr);
        EXPECT_EQ(w->parentWidget()->objectName(), QString::fromUtf8(p.parent));
    }
    // Position alone, because this label takes its size from its caption and so from the font.
    EXPECT_EQ(panel().previewCaption()->pos(), QPoint(358, 9));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(panel().backlightButton(i)->size(), QSize(34, 22));
    EXPECT_EQ(panel().tapeBackButton()->size(), QSize(39, 46));
    EXPECT_EQ(panel().tapeNextButton()->size(), QSize(39, 46));
    EXPECT_EQ(panel().tapeStopButton()->size(), QSize(39, 20));
    EXPECT_EQ(panel().tapeAdjustButton()->size(), QSize(39, 20));
    // Looking a control up by its own name must give back the same widget, which fails if an
    // earlier match in the tree carries that name. The casts give the list one common element
    // type.
    for (QWidget *w :
         {static_cast<QWidget *>(panel().backlightButton(0)), static_cast<QWidget *>(panel().scrollSpeedBar()),
          static_cast<QWidget *>(panel().lateNightBox())})
        EXPECT_TRUE(panel().findChild<QWidget *>(w->objectName()) == w);
    // The preview pane lies beyond the closed width.
    EXPECT_GE(panel().previewCaption()->x(), panel().width());
    EXPECT_GE(panel().ticketPreview()->x(), panel().width());
}

TEST_F(ControlPanelLayoutTest, CaptionsAndStartState)
{
    // Has the list panel and the preview pane made before captions are looked up by name, as in
    // the geometry test.
    ASSERT_NE(panel().listResetButton(), nullptr);
    ASSERT_NE(panel().previewCaption(), nullptr);
    for (const auto &c : kCaptions) {
        SCOPED_TRACE(c.name);
        auto *w = panel().findChild<QWidget *>(QString::fromUtf8(c.name));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(textOf(w), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(panel().previewToggle()->toolTip(), QStringLiteral("整理券プレビューを開きます"));
    EXPECT_TRUE(panel().displayClearButton()->isCheckable());
    EXPECT_TRUE(panel().previewToggle()->isCheckable());
    // Disabled until the first route setting gets through.
    EXPECT_FALSE(panel().displayClearButton()->isEnabled());
    EXPECT_FALSE(panel().dataBackButton()->isEnabled());
    EXPECT_FALSE(panel().dataForwardButton()->isEnabled());
    // The tape frame says whether speech could be started; its buttons wait for a route.
    ASSERT_TRUE(tape().available()) << "the tests' voice";
    EXPECT_EQ(panel().tapeFrame()->title(), QStringLiteral("音合使用可"));
    EXPECT_TRUE(panel().tapeFrame()->isEnabled());
    // Collected once because the same four buttons are checked in both tape states, with a voice
    // and without.
    const QPushButton *tapeButtons[] = {panel().tapeBackButton(), panel().tapeNextButton(), panel().tapeStopButton(),
                                        panel().tapeAdjustButton()};
    // The frame is enabled at this point, so these checks show that the buttons are disabled in
    // their own right. After the failed init below, isEnabled() would be false through the
    // disabled parent alone.
    for (const QPushButton *b : tapeButtons)
        EXPECT_FALSE(b->isEnabled());
    // Where no voice can be made, the frame says so and cannot be used.
    tape().init([]() -> std::unique_ptr<Voice> { return nullptr; });
    EXPECT_EQ(panel().tapeFrame()->title(), QStringLiteral("音合使用不可"));
    EXPECT_FALSE(panel().tapeFrame()->isEnabled());
    for (const QPushButton *b : tapeButtons)
        EXPECT_FALSE(b->isEnabled());
    // Backlight OFF selected, the three buttons exclusive.
    EXPECT_TRUE(panel().backlightButton(0)->isChecked());
    EXPECT_FALSE(panel().backlightButton(1)->isChecked());
    EXPECT_EQ(trip().backlight(), Backlight::Off);
    // Scroll bars: 2000 at the left end to 1 at the right, 3000 to 0.
    EXPECT_EQ(panel().scrollSpeedBar()->minimum(), 1);
    EXPECT_EQ(panel().scrollSpeedBar()->maximum(), 2000);
    EXPECT_EQ(panel().scrollSpeedBar()->value(), 1);
    EXPECT_EQ(panel().scrollRestBar()->minimum(), 0);
    EXPECT_EQ(panel().scrollRestBar()->maximum(), 3000);
    EXPECT_EQ(panel().scrollRestBar()->value(), 0);
    // The digit lists hold "0" to "9", nothing chosen.
    for (int i = 0; i < 5; ++i) {
        // ASSERT rather than EXPECT: with fewer than ten entries item(9) would be null, and the
        // next line would dereference it.
        ASSERT_EQ(panel().routeDigitList(i)->count(), 10);
        EXPECT_EQ(panel().routeDigitList(i)->item(9)->text(), QStringLiteral("9"));
        EXPECT_TRUE(panel().routeDigitList(i)->selectedItems().isEmpty());
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(panel().sectionDigitList(i)->count(), 10);
    // QString() compares equal to any empty string, null or not, so this asks just for an empty
    // display.
    EXPECT_EQ(panel().routeDisplay()->text(), QString());
    EXPECT_EQ(panel().sectionDisplay()->text(), QString());
    // The mask drops the vertical part of the alignment, which would otherwise make the comparison
    // fail.
    EXPECT_EQ(panel().routeDisplay()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(panel().sectionDisplay()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The number names the entry panel that lies behind: 0 is the list panel, so the keypad panel,
    // 1, is in front.
    EXPECT_EQ(panel().hiddenEntryPanel(), 0);
    EXPECT_EQ(panel().copyPreviewAction()->text(), QStringLiteral("コピー(&C)"));
    EXPECT_EQ(panel().previewMenu()->actions().size(), 1);
}

TEST_F(ControlPanelLayoutTest, KeypadPanelInFrontAtFirstStart)
{
    // Both entry panels share one rectangle, so stacking order alone tells them apart. With x = 5
    // the point lies left of the controls placed in either frame, the nearest being List2(0) at 6.
    const QPoint inside = inPanel(panel().entryPanel(1), QPoint(5, 100));
    QWidget *top = panel().childAt(inside);
    ASSERT_NE(top, nullptr);
    // childAt returns the deepest child at the point, which may be something inside the panel, so
    // a descendant counts too.
    EXPECT_TRUE(top == panel().entryPanel(1) || panel().entryPanel(1)->isAncestorOf(top));
}

TEST_F(ControlPanelLayoutTest, ThePreviewPaneIsMadeWhenItFirstOpens)
{
    // Beyond the closed panel's width: nothing of it is made at the first start.
    EXPECT_FALSE(panel().previewPaneMade());
    // Uses findChild because accessors such as previewCaption() make the pane when asked, and
    // would spoil the very thing being tested.
    for (const char *name : {"Label4", "picSeirikenPrev", "Combo1"})
        EXPECT_EQ(panel().findChild<QWidget *>(QString::fromUtf8(name)), nullptr) << name;
    EXPECT_EQ(tabStops(panel()).last(), QStringLiteral("Check4"));

    // ">>" opens it: made, shown where it always lay, and last for the Tab key.
    QTest::mouseClick(panel().previewToggle(), Qt::LeftButton);
    ASSERT_TRUE(panel().previewPaneMade());
    const struct
    {
        const char *name;
        QRect place;
    } pane[] = {{"picSeirikenPrev", QRect(361, 26, 220, 93)}, {"Combo1", QRect(362, 144, 200, 20)}};
    for (const auto &p : pane) {
        SCOPED_TRACE(p.name);
        QWidget *w = panel().findChild<QWidget *>(QString::fromUtf8(p.name));
        ASSERT_NE(w, nullptr);
        // Qt leaves a child hidden when it is created under a parent already on screen, until it
        // is shown explicitly. Without that step the geometry would be right but the pane would
        // stay blank.
        EXPECT_TRUE(w->isVisible()) << "made in a panel already shown";
        EXPECT_EQ(w->geometry(), p.place);
        EXPECT_EQ(w->parentWidget(), &panel());
    }
    QLabel *caption = panel().findChild<QLabel *>(QStringLiteral("Label4"));
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isVisible());
    EXPECT_EQ(caption->pos(), QPoint(358, 9));
    EXPECT_EQ(caption->size(), caption->sizeHint()) << "sized to its caption";
    const QStringList stops = tabStops(panel());
    // The last two stops: the toggle that ended the list while the pane was unmade, then the
    // pane's combo box behind it.
    EXPECT_EQ(stops.mid(stops.size() - 2), (QStringList{QStringLiteral("Check4"), QStringLiteral("Combo1")}));
    EXPECT_EQ(panel().previewMenu()->actions(), QList<QAction *>{panel().copyPreviewAction()});

    // Drawn: the caption's light letters on the panel's black.
    const QImage image = panel().grab().toImage();
    // The caption's geometry serves directly as an image area because it is in the panel's
    // coordinates. It starts at x = 358, beyond the closed width of 353, so it is in the grab just
    // because the panel has opened.
    EXPECT_GT(countPixels(image, caption->geometry(), [](const QColor &c) { return c.lightness() > 160; }), 20);
}

TEST_F(ControlPanelLayoutTest, TheListPanelIsMadeWhenItFirstComesToTheFront)
{
    // At the first start the keypad panel covers it wholly: nothing of it is made.
    EXPECT_FALSE(panel().listPanelMade());
    // Checked by name, since asking through listResetButton() or its like would make the panel.
    EXPECT_EQ(panel().findChild<QWidget *>(QStringLiteral("List2(0)")), nullptr);
    EXPECT_EQ(panel().findChild<QWidget *>(QStringLiteral("Command1(0)")), nullptr);

    // Brought to the front (a double click on the keypad panel sends it back).
    settings().setHiddenEntryPanel(1);
    ASSERT_TRUE(panel().listPanelMade());
    const QPoint inside = inPanel(panel().entryPanel(0), QPoint(5, 100));
    QWidget *top = panel().childAt(inside);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top == panel().entryPanel(0) || panel().entryPanel(0)->isAncestorOf(top));
    const char *listControls[] = {"Label5",   "Label6",   "Label7",   "List2(0)", "List2(1)", "List2(2)",   "List2(3)",
                                  "List2(4)", "Picture1", "List3(0)", "List3(1)", "List3(2)", "Command1(0)"};
    for (const char *name : listControls) {
        SCOPED_TRACE(name);
        QWidget *w = panel().findChild<QWidget *>(QString::fromUtf8(name));
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible()) << "made in a panel already shown";
    }

    // The Tab key meets them where it would had they been made with the rest:
    // first, in the table's order, then the keypad's keys.
    const QStringList stops = tabStops(panel());
    // The keypad follows by index, so key 0 comes before key 1 although it sits in the bottom row.
    // Labels and Picture1 are absent, as they must not take Tab focus.
    const QStringList listFirst = {
        QStringLiteral("List2(0)"),          QStringLiteral("List2(1)"),         QStringLiteral("List2(2)"),
        QStringLiteral("List2(3)"),          QStringLiteral("List2(4)"),         QStringLiteral("List3(0)"),
        QStringLiteral("List3(1)"),          QStringLiteral("List3(2)"),         QStringLiteral("Command1(0)"),
        QStringLiteral("CommandButton1(0)"), QStringLiteral("CommandButton1(1)")};
    // Compares the first eleven stops and leaves the rest of the order open; on failure the full
    // order is printed.
    EXPECT_EQ(stops.mid(0, listFirst.size()), listFirst) << stops.join(u' ').toStdString();

    // Drawn: the digit lists' white ground and dark digits where the lists lie.
    const QImage image = panel().grab().toImage();
    // Starts at List2(0), which is at (6, 61) in a frame at (2, -4), so the area covers x 8 to 127
    // and y 57 to 77. It takes in the route lists and reaches into the last section list, which
    // starts at 116.
    const QRect lists(panel().routeDigitList(0)->mapTo(&panel(), QPoint(0, 0)), QSize(120, 21));
    EXPECT_GT(countPixels(image, lists, [](const QColor &c) { return c.lightness() > 230; }), 200);
    EXPECT_GT(countPixels(image, lists, [](const QColor &c) { return c.lightness() < 90; }), 10);
}

TEST_F(ControlPanelLayoutTest, KeypadButtonsAreShapedByTheirRegion)
{
    // The region spans x 2 to 27 and y 2 to 24. On a key of 30 by 26 that leaves two columns cut
    // at each side, two rows at the top and one at the bottom. Less its four corner pixels it
    // holds 26 * 23 - 4 = 594.
    QRegion expected(2, 2, 26, 23);
    for (QPoint corner : {QPoint(2, 2), QPoint(27, 2), QPoint(2, 24), QPoint(27, 24)})
        expected -= QRegion(corner.x(), corner.y(), 1, 1);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(panel().keypadKey(i)->mask(), expected);
    }
    // On screen: the cut margin shows the black panel, the region shows the key's face.
    const QImage image = grabPanel();
    const QPoint origin = inPanel(panel().keypadKey(5));
    auto at = [&](int x, int y) { return image.pixelColor(origin + QPoint(x, y)); };
    EXPECT_TRUE(isBlack(at(0, 0)));
    EXPECT_TRUE(isBlack(at(1, 12)));
    EXPECT_TRUE(isBlack(at(29, 12)));
    // Column 28 is the first one right of the region, and row 25 in the next check the first one
    // below it, so a mask one pixel too large is caught.
    EXPECT_TRUE(isBlack(at(28, 12)));
    EXPECT_TRUE(isBlack(at(12, 25)));
    EXPECT_TRUE(isBlack(at(2, 2))); // a corner cut by the ellipse
    // One pixel diagonally in from the cut corner the face must show, so the cut is no deeper than
    // that single pixel.
    EXPECT_FALSE(isBlack(at(3, 3)));
    EXPECT_FALSE(isBlack(at(4, 12)));
}

TEST_F(ControlPanelLayoutTest, ColoursOfTheDesign)
{
    const QImage image = grabPanel();
    // Turns a rectangle in a control's own coordinates into one in the grabbed image, for use with
    // countPixels.
    auto area = [&](QWidget *w, QRect inner) { return QRect(inPanel(w, inner.topLeft()), inner.size()); };
    // Yellow step buttons, green tape buttons, the grey tape frame.
    for (int i = 0; i < 2; ++i) {
        QWidget *b = i == 0 ? panel().dataBackButton() : panel().dataForwardButton();
        // At least 30 of the 36 pixels near the button's top left corner must be yellow, which
        // leaves room for a few of another shade.
        EXPECT_GE(countPixels(image, area(b, QRect(4, 4, 6, 6)), isYellow), 30) << i;
    }
    for (QWidget *b : {panel().tapeBackButton(), panel().tapeNextButton()})
        EXPECT_GE(countPixels(image, area(b, QRect(4, 4, 6, 6)), isGreen), 30);
    const QColor tapeFrame = image.pixelColor(inPanel(panel().tapeFrame(), QPoint(0, 50)));
    EXPECT_EQ(tapeFrame, QColor(150, 150, 150));
    // The late-night box: navy ground, light yellow text.
    const QRect late = area(panel().lateNightBox(), panel().lateNightBox()->rect());
    EXPECT_EQ(image.pixelColor(late.right() - 2, late.top() + 2), QColor(0, 0, 128));
    // Blue above 120 asks for a pale yellow, which isYellow with its limit of 110 would reject.
    // The navy ground fails on red and green.
    EXPECT_GT(
        countPixels(image, late, [](const QColor &c) { return c.red() > 200 && c.green() > 200 && c.blue() > 120; }),
        10);
    // The value boxes: light orange digits on black.
    const QRect box = area(panel().scrollSpeedBox(), panel().scrollSpeedBox()->rect().adjusted(2, 2, -2, -2));
    // The bounds on blue single out light orange: white has too much of it, pure yellow too
    // little.
    EXPECT_GT(countPixels(
                  image, box,
                  [](const QColor &c) { return c.red() > 200 && c.green() > 120 && c.blue() < 180 && c.blue() > 60; }),
              3);
    EXPECT_GT(countPixels(image, box, isBlack), box.width() * box.height() / 2);
    // The backlight buttons' captions: black, red, blue.
    auto reddish = [](const QColor &c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; };
    auto bluish = [](const QColor &c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; };
    EXPECT_GT(countPixels(image, area(panel().backlightButton(1), panel().backlightButton(1)->rect()), reddish), 5);
    EXPECT_GT(countPixels(image, area(panel().backlightButton(2), panel().backlightButton(2)->rect()), bluish), 5);
    // The counterpart to the two checks above: OFF must show no red at all, so a colour applied to
    // the whole group would fail here.
    EXPECT_EQ(countPixels(image, area(panel().backlightButton(0), panel().backlightButton(0)->rect()), reddish), 0);
    // The keypad's words are yellow, its digits light grey.
    EXPECT_GT(countPixels(image, area(panel().keypadKey(10), QRect(3, 3, 24, 21)), isYellow), 5);
    auto lightGrey = [](const QColor &c) { return c.red() > 190 && c.green() > 190 && c.blue() > 190; };
    EXPECT_GT(countPixels(image, area(panel().keypadKey(8), QRect(3, 3, 24, 21)), lightGrey), 10);
}

TEST_F(ControlPanelLayoutTest, PreviewIsAWhitePictureOfItsSize)
{
    PictureBox *pic = panel().ticketPreview();
    EXPECT_EQ(pic->image().size(), QSize(220, 93));
    EXPECT_EQ(pic->image().pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(pic->image().pixelColor(219, 92), QColor(Qt::white));
    // It keeps its drawing and follows its size.
    pic->image().setPixelColor(5, 5, Qt::red);
    // Growing must keep the old pixels at their places, so the red dot stays at (5, 5), and fill
    // the new part with white, as the last pixel (299, 119) shows.
    pic->resize(300, 120);
    EXPECT_EQ(pic->image().size(), QSize(300, 120));
    EXPECT_EQ(pic->image().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(pic->image().pixelColor(299, 119), QColor(Qt::white));
    pic->clearPicture();
    EXPECT_EQ(pic->image().pixelColor(5, 5), QColor(Qt::white));
    // A size beyond what a ticket could need is not allocated.
    pic->resize(100000, 100000);
    EXPECT_LE(pic->image().width(), PictureBox::kMaxSide);
}
