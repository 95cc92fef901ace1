#pragma once

#include "Controllers/Utils/Widgets/QRVBaseBtn.h"

#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QWidget>

// The picture area of the certification and honour pages: an optional grey title, the square picture
// button on its green-lined frame with the add mark, and the example link under the button's right
// edge. The picture fills the square, cut at the edges.
class CertificationPictureArea final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAddMarkWidth = 88;
    static constexpr int kAddMarkHeight = 64;

    // The button is as wide as the area; an empty title leaves the button at the top.
    CertificationPictureArea(const QString& title, int width, QWidget* parent = nullptr);

    QRVBaseBtn* imageBtn() const { return m_imageBtn; }
    QLabel* addImageView() const { return m_addImageView; }
    platform::Button* exampleBtn() const { return m_exampleBtn; }
    QLabel* titleLabel() const { return m_titleLabel; }

    // A picture taken on this visit.
    void showPicture(const QImage& picture);
    // A picture on file, loaded without a placeholder.
    void loadPicture(const QString& address);
    // Shows a picture, stored and loaded or taken on this visit.
    bool hasPicture() const;
    QImage picture() const;
    void setAddMarkHidden(bool hidden);

signals:
    void imageTapped();
    void exampleTapped();

private:
    QPointer<QLabel> m_titleLabel;
    QPointer<QRVBaseBtn> m_imageBtn;
    QPointer<QLabel> m_picture;
    QPointer<QLabel> m_addImageView;
    QPointer<platform::Button> m_exampleBtn;
};
