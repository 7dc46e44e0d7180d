#pragma once

#include <QWidget>

// The stop-name display of the board. This first version only holds the
// board's place for it; the display itself comes with the stop-name scroller.
class ChimeiCtl_B : public QWidget
{
    Q_OBJECT
public:
    explicit ChimeiCtl_B(QWidget *parent = nullptr);

    void setForeColor(qint32 color);
    void setAppearance(qint16 appearance);
    void SetChimei(const QString &name);
};
