#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

// Buttons whose captions wrap onto further lines within the button, as the
// dialog's long captions do, and whose whole area takes a click.

class WrapCheckBox : public QCheckBox
{
public:
    explicit WrapCheckBox(const QString &text, QWidget *parent = nullptr) : QCheckBox(text, parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

class WrapRadioButton : public QRadioButton
{
public:
    explicit WrapRadioButton(const QString &text, QWidget *parent = nullptr) : QRadioButton(text, parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

// A push button drawn with a wrapped, centred caption (the page buttons).
class WrapPushButton : public QPushButton
{
public:
    explicit WrapPushButton(const QString &text, QWidget *parent = nullptr) : QPushButton(text, parent) {}

protected:
    void paintEvent(QPaintEvent *event) override;
};
