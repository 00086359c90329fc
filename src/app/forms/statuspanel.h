#pragma once

#include <QIcon>
#include <QLabel>

// A status-bar panel of a given width that shrinks with a narrow window and
// then elides its text, showing the whole text as tool tip.
class TStatusPanel : public QLabel {
    Q_OBJECT
public:
    TStatusPanel(int width, QWidget *parent = nullptr);

    void SetIcon(const QIcon &icon);
    // The text as drawn at the panel's present width.
    QString ShownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect TextRect() const;

    int PreferredWidth;
    QIcon Icon;
};
