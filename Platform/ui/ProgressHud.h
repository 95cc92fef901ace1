#pragma once

#include "Platform/Time.h"
#include "Platform/ui/Animation.h"
#include "Platform/ui/Palette.h"

#include "Platform/ui/OverlayWidget.h"
#include <QColor>
#include <QFont>
#include <QPointer>

#include <QWidget>
#include <functional>

class QLabel;

namespace platform {

class RingProgressView;
class SpinnerView;

// A HUD laid over a given view: a rounded translucent box in the middle of the view with an
// indicator (spinner, ring, a custom view or none), a one-line label and a multi-line detail text.
// It covers the whole view and, while shown, takes the view's touches unless user interaction is
// off. Made hidden; show() brings it in. Made without a view, it goes onto the app's window when shown;
// until then the application owns it, and hiding it removes it.
class ProgressHud : public OverlayWidget {
    Q_OBJECT
public:
    enum class Mode { Indeterminate, AnnularDeterminate, CustomView, Text };

    explicit ProgressHud(QWidget* view);
    ~ProgressHud() override;

    // A new HUD added to the view and shown; it removes itself when hidden.
    static ProgressHud* showHUDAddedTo(QWidget* view, bool animated);
    // Hides (and removes when hidden) the topmost HUD of the view; false when there is none.
    static bool hideHUDForView(QWidget* view, bool animated);
    static ProgressHud* HUDForView(QWidget* view);
    static QList<ProgressHud*> allHUDsForView(QWidget* view);
    // The images that come with the HUD ("success.png", "error.png", "info.png"), drawn white at 37 points;
    // a null pixmap for any other name.
    static QPixmap bundleImage(const QString& name);

    // Puts the HUD onto another view (or brings it to the front of its own), sized to it.
    void addTo(QWidget* view);

    void show(bool animated);
    void hide(bool animated);
    void hide(bool animated, qint64 afterDelayMs);
    // Shown, and not on its way out.
    bool isShowing() const { return !isHidden() && !m_hiding; }

    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    void setLabelText(const QString& text);
    QString labelText() const;
    void setDetailsLabelText(const QString& text);
    QString detailsLabelText() const;
    void setLabelFont(const QFont& font);
    QFont labelFont() const;
    void setDetailsLabelFont(const QFont& font);
    QFont detailsLabelFont() const;
    void setLabelColor(const QColor& color);
    void setDetailsLabelColor(const QColor& color);
    void setActivityIndicatorColor(const QColor& color);
    // The HUD takes the view over; the previous custom view is deleted.
    void setCustomView(QWidget* view);
    QWidget* customView() const { return m_customView; }
    void setProgress(double progress);
    double progress() const { return m_progress; }

    void setMargin(int margin);
    int margin() const { return m_margin; }
    void setMinSize(const QSize& size);
    QSize minSize() const { return m_minSize; }
    void setSquare(bool square);
    void setXOffset(int x);
    void setYOffset(int y);
    int yOffset() const { return m_yOffset; }
    void setCornerRadius(qreal radius);
    // The box colour; the default is black at 80 %.
    void setColor(const QColor& color);
    void setDimBackground(bool dim);
    bool dimBackground() const { return m_dimBackground; }
    void setRemoveFromSuperViewOnHide(bool remove) { m_removeFromSuperViewOnHide = remove; }
    bool removeFromSuperViewOnHide() const { return m_removeFromSuperViewOnHide; }
    void setUserInteractionEnabled(bool enabled);
    bool isUserInteractionEnabled() const { return !testAttribute(Qt::WA_TransparentForMouseEvents); }
    // Runs each time the HUD has finished hiding.
    void setCompletionBlock(std::function<void()> block) { m_completion = std::move(block); }

    // The box, in the HUD's (that is, the view's) coordinates.
    QRect bezelRect() const { return m_bezel; }
    QLabel* label() const { return m_label; }
    QLabel* detailsLabel() const { return m_detailsLabel; }

    static constexpr qint64 kAnimationMs = 300;

signals:
    void hudWasHidden();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout() override;
    void updateIndicator();
    QWidget* indicator() const;
    void done();
    void cancelDelayedHide();

    Mode m_mode = Mode::Indeterminate;
    QLabel* m_label;
    QLabel* m_detailsLabel;
    SpinnerView* m_spinner = nullptr;
    RingProgressView* m_ring = nullptr;
    QPointer<QWidget> m_customView;
    double m_progress = 0;
    int m_margin = 20;
    QSize m_minSize { 0, 0 };
    bool m_square = false;
    int m_xOffset = 0;
    int m_yOffset = 0;
    qreal m_cornerRadius = 10;
    QColor m_color = platform::palette::withAlpha(platform::palette::kBlack, 204);
    QColor m_indicatorColor { platform::palette::kWhite };
    bool m_dimBackground = false;
    bool m_removeFromSuperViewOnHide = false;
    bool m_hiding = false;
    QRect m_bezel;
    std::function<void()> m_completion;
    Animation::Id m_fade = 0;
    Scheduler* m_scheduler = nullptr;
    Scheduler::TimerId m_delayedHide = 0;
};

} // namespace platform
