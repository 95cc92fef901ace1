#pragma once

#include "Platform/ui/CollectionView.h"
#include "Platform/ui/PhotoPickerItems.h"
#include "Platform/ui/ViewController.h"

#include <QList>
#include <functional>

class QLabel;

// The strip's picture cell: one image view filling it, its picture scaled to fill (aspect fill).
class AssetsCell : public platform::CollectionViewCell {
    Q_OBJECT
public:
    explicit AssetsCell(QWidget* parent = nullptr);
    void fillWithImages(const QImage& image);
    QLabel* photoImg() const { return m_photoImg; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_photoImg;
    QImage m_image;
};

// The strip above the input bar while a text is composed: the pictures going with it, four to a row,
// each with a mark a tap flips, and the reply header when the text answers a group member.
class AssetsCollectionVC : public platform::ViewController,
                           private platform::CollectionViewDataSource,
                           private platform::CollectionViewDelegate {
    Q_OBJECT
public:
    explicit AssetsCollectionVC(QWidget* parent = nullptr);

    void setImages(const QList<platform::PhotoPickerItem>& images) { m_images = images; }
    const QList<platform::PhotoPickerItem>& images() const { return m_images; }
    void setIsReply(bool isReply) { m_isReply = isReply; }
    void setAtImgurl(const QString& url) { m_atImgurl = url; }
    void setDisMissBlcok(std::function<void()> block) { m_disMissBlcok = std::move(block); }

    // The indexes into images() of the pictures still marked, in marking order.
    const QList<int>& selectAsstes() const { return m_selectAsstes; }
    platform::CollectionView* collectionView() const { return m_collectionView; }
    QWidget* atView() const { return m_atView; }

    void cancelAction();

protected:
    void viewDidLoad() override;

private:
    void createAtView();
    int numberOfItemsInSection(platform::CollectionView* collectionView, int section) override;
    platform::CollectionViewCell* cellForItemAtIndexPath(platform::CollectionView* collectionView, int item) override;
    void didSelectItemAtIndexPath(platform::CollectionView* collectionView, int item) override;

    QList<platform::PhotoPickerItem> m_images;
    QList<int> m_selectAsstes;
    bool m_isReply = false;
    QString m_atImgurl;
    std::function<void()> m_disMissBlcok;
    QWidget* m_atView = nullptr;
    platform::CollectionView* m_collectionView = nullptr;
};
