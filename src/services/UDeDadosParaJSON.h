#pragma once

// The boleto-registration field map: which data-set column feeds which key of the JSON document
// the registration API expects, and the JSON type of each key.

#include <QString>
#include <memory>
#include <vector>

namespace kavro::services::UDeDadosParaJSON {

enum TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One entry of the map.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(const QString& ANomeColunaDataSet, const QString& ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon);

    const QString& NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void setNomeColunaDataSet(const QString& value) { FNomeColunaDataSet = value; }
    const QString& NomeColunaAPI() const { return FNomeColunaAPI; }
    void setNomeColunaAPI(const QString& value) { FNomeColunaAPI = value; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void setTipoDoCampoJSON(TJSONTipoCampo value) { FTipoDoCampoJSON = value; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// A list of key strings each paired with an owned entry, in insertion order. Keys may repeat and
// may be empty; the list is neither sorted nor checked.
class FieldList {
public:
    void add(const QString& key, std::unique_ptr<TDeDadosParaJSON> object);

    qsizetype count() const { return static_cast<qsizetype>(entries_.size()); }
    const QString& key(qsizetype index) const { return entry(index).key; }
    // Null once the entry's object was taken or freed.
    TDeDadosParaJSON* object(qsizetype index) const { return entry(index).object.get(); }
    qsizetype indexOf(const QString& key) const; // first occurrence, -1 when absent
    std::unique_ptr<TDeDadosParaJSON> takeObject(qsizetype index);

    // Frees the entries' objects first to last. An entry without an object is skipped and the
    // rest are still freed. Returns how many objects were freed.
    int freeObjects();

private:
    struct Entry {
        QString key;
        std::unique_ptr<TDeDadosParaJSON> object;
    };
    const Entry& entry(qsizetype index) const;

    std::vector<Entry> entries_;
};

// The five lists; null before the map is built and after it is released.
const FieldList* CamposTitulo();
const FieldList* CamposImpressao();
const FieldList* CamposCedente();
const FieldList* CamposConta();
const FieldList* CamposConvenio();

// Builds the five lists in order (once; a second call while built does nothing).
void buildFieldMap();
// Frees every list's objects and then the list, in the order they were built.
void releaseFieldMap();

} // namespace kavro::services::UDeDadosParaJSON
