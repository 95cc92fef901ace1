/*
 * Declares the editor page for a service's description and picture. Its state falls into three
 * parts: the widgets built on loading, the unsaved picture choice, and the copies of what the last
 * save sent. Picking or deleting a picture changes the choice, saving sends it, and
 * onRequestFinished() settles the result.
 */
#pragma once

#include "Controllers/Services/ServiceFieldEditor.h"
#include "Platform/ui/PlaceholderTextView.h"

#include <QImage>
#include <QPointer>
#include <memory>

// Forward declared, which is why the destructor is defined in the source file.
class CertificationPhotoChooser;
class QLabel;
class QScrollArea;

// "服务描述": a service's description (at most 1000 characters) and its one picture. A newly picked
// picture is uploaded at "保存", then the whole record is saved. An approved service cannot be changed.
class ServerDiscribViewController final : public ServiceFieldEditor {
    Q_OBJECT
public:
    static constexpr auto kTitle = "服务描述";
    static constexpr auto kAddHint = "点击添加图片";
    static constexpr auto kChangeHint = "点击图片可更换图片或删除图片";
    static constexpr auto kPlaceholder = "输入描述文字";
    static constexpr auto kTooLongText = "不能输入更多";
    static constexpr auto kLockedPictureText = "您的资料审核通过，当前无法修改";
    static constexpr auto kLockedSaveText = "您的资料审核通过，当前无法修改。";
    static constexpr auto kChangePicture = "更换图片";
    static constexpr auto kDeletePicture = "删除图片";
    static constexpr auto kSaveTag = "change";
    // In UTF-16 units, so a character outside the basic plane, such as most emoji, counts as two.
    static constexpr int kMaxLength = 1000;
    static constexpr qint64 kSlideMs = 400;

    explicit ServerDiscribViewController(QWidget* parent = nullptr);
    ~ServerDiscribViewController() override;

    // The text cut to the limit without splitting a character made of two UTF-16 units.
    static QString cutToLimit(const QString& text);
    // Expects the text's length, not what is left of it.
    static QString counterText(qsizetype length);

    platform::PlaceholderTextView* textView() const { return m_textView; }
    QLabel* counterLabel() const { return m_counter; }
    QLabel* hintLabel() const { return m_hint; }
    QLabel* pictureView() const { return m_picture; }
    QLabel* placeholderLabel() const { return m_placeholder; }
    QScrollArea* scrollView() const { return m_scroll; }
    bool showsPicture() const { return m_showsPicture; }
    bool hasPickedImage() const { return !m_imgData.isNull(); }

    void addImgAction();
    // A picture the picker handed back.
    void pickedImage(const QImage& image);
    void delImg();
    void saveClick();

    void onRequestFinished(const QString& tag, const BaseInfoPtr& response, qint64 status,
        const std::optional<QString>& msg, const std::optional<QJsonObject>& result,
        const std::optional<RecordList>& dataList) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void initUI();
    bool isLocked() const;
    void showPlaceholderPicture();
    void enforceLimit();
    void textViewDidChange();
    void slideTo(int offset);
    void sendDescription(const QString& images);

    // The widgets belong to their Qt parents; these pointers turn null when a widget is destroyed,
    // as the placeholder is once editing begins.
    QPointer<QScrollArea> m_scroll;
    QPointer<QWidget> m_frame;
    QPointer<QLabel> m_picture;
    QPointer<QLabel> m_hint;
    QPointer<platform::PlaceholderTextView> m_textView;
    QPointer<QLabel> m_placeholder;
    QPointer<QLabel> m_counter;
    std::unique_ptr<CertificationPhotoChooser> m_chooser;
    // The picked picture not yet in the record; null means there is nothing to upload.
    QImage m_imgData;
    // Address of the stored picture, empty when there is none or it was deleted.
    QString m_images;
    // Decides whether a tap opens the picker directly or first asks to change or delete.
    bool m_showsPicture = false;
    // Written at sending and copied into the record after a 200.
    QString m_sentDescriptions;
    QString m_sentImages;
};
