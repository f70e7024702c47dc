#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <exception>

class QLabel;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;

// The library's error window and its handler for every exception that escapes a window's event
// handler. Accounting posting errors ("CTB_ONLINE") open the inconsistency report instead; any
// other message is turned into the user's message by the database and shown here, keeping the
// raw text for "Copiar informações técnicas".
class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    void Translate(QObject* Sender, const std::exception& E);

    // The memo's text as its lines joined, each ended by CR LF.
    QString memoText() const;
    QString sMensagemTecnica;

    QLabel* Image1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QLabel* Image2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copiarinformaestcnicas1 = nullptr;
    QAction* Fechar1 = nullptr;

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accountingPath();
    void normalPath(const QString& message);
    void setMemoText(const QString& text);

    QStringList memoLines_;
};

// The text of an exception as the library shows it.
QString exceptionMessage(const std::exception& e);
