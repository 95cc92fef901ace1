#pragma once

#include "Platform/ui/ViewController.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <variant>

class QAbstractButton;

namespace platform {

// One picture of the browser: a picture at hand or the address it is loaded from.
using BrowserPhoto = std::variant<QPixmap, QUrl>;

class PhotoBrowser;

// Where the browser's pictures come from, and who hears that the person closed it.
class PhotoBrowserDelegate {
public:
    virtual ~PhotoBrowserDelegate() = default;
    virtual int numberOfPhotosInPhotoBrowser(PhotoBrowser* browser) = 0;
    // None past the end.
    virtual std::optional<BrowserPhoto> photoAtIndex(PhotoBrowser* browser, int index) = 0;
    virtual void photoBrowserDidFinishModalPresentation(PhotoBrowser* browser) { (void)browser; }
};

// Full-screen pictures on black, one at a time, fitted to the screen: swipe or the arrows page,
// "完成" closes. Remote pictures come through the loader the app gives (the platform knows no
// service), with the placeholder until they arrive.
class PhotoBrowser final : public ViewController {
    Q_OBJECT
public:
    using RemoteLoader = std::function<void(QLabel* view, const QUrl& address)>;

    explicit PhotoBrowser(PhotoBrowserDelegate* delegate, QWidget* parent = nullptr);

    void setRemoteLoader(RemoteLoader loader) { m_loader = std::move(loader); }
    void reloadData();
    int currentIndex() const { return m_index; }
    // Clamped to the photos there are.
    void setCurrentPhotoIndex(int index);
    void showNextPhotoAnimated(bool animated);
    void showPreviousPhotoAnimated(bool animated);
    int photoCount() const { return m_count; }

    QLabel* photoView() const { return m_photo; }
    QLabel* counterLabel() const { return m_counter; }
    QAbstractButton* doneButton() const { return m_done; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCurrent();
    void layoutViews();

    PhotoBrowserDelegate* m_delegate;
    RemoteLoader m_loader;
    int m_index = 0;
    int m_count = 0;
    QPointer<QLabel> m_photo;
    QPointer<QLabel> m_counter;
    QPointer<QAbstractButton> m_done;
    QPointer<QAbstractButton> m_previous;
    QPointer<QAbstractButton> m_next;
};

} // namespace platform
