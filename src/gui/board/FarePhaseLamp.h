#pragma once

#include <QWidget>

// The lamp of alternating fares on the fare board, made like a unit's
// indicator: a legend behind a coloured window in a dark bezel. It lights
// while the cells show the other fares (小児 on red for child fares, IC on
// blue for IC-card fares) and stands dark, its legend barely seen, while
// they show the fares as stored. It is drawn at the board's zoom and lets
// the mouse through to the board, which it lies on.
class FarePhaseLamp final : public QWidget
{
    Q_OBJECT
public:
    enum class Legend { Child, Ic };

    explicit FarePhaseLamp(QWidget *parent = nullptr);

    Legend legend() const { return m_legend; }
    void setLegend(Legend legend);
    bool lit() const { return m_lit; }
    void setLit(bool lit);
    // Its place on the board at the board's zoom.
    void setZoom(int zoom);
    int zoom() const { return m_zoom; }
    // The legend's text: 小児 or IC.
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Legend m_legend = Legend::Child;
    bool m_lit = false;
    int m_zoom = 1;
};
