/*
 * Runs a fixed table of unit registration functions against the global SOAP registries and
 * remembers what each one added. The additions are found by comparing registry sizes before and
 * after a unit, so units need not report them. The records drive the withdrawal, both on unloading
 * and when a registration throws halfway. One function-local state holds the records and the flag
 * that makes repeated calls harmless.
 */
#include "ServiceRegistration.h"

#include "InvoiceCareServices1.h"
#include "ServiceUnit.h"
#include "UDeDadosParaJSON.h"
#include "U_AverbacaoSeguroATM.h"
#include "U_RoterizacaoVisilogWS.h"
#include "WSCTe.h"
#include "WSCargas.h"
#include "WSIntegracaoRavex.h"
#include "WSIntegracaoSafeTrace.h"
#include "WSMDFe.h"
#include "WSNFe.h"
#include "WS_CEP.h"
#include "WS_MDE.h"
#include "WS_PamCard.h"

#include <vector>

namespace kavro::services {

namespace {

struct Unit {
    const char* name;
    void (*registerUnit)(const UnitContext&);
};

// The order matters: registration walks this table forwards and withdrawal walks the records
// backwards. A new unit needs an entry here to be registered at all.
constexpr Unit units[] = {
    {"WS_CEP", &WS_CEP::registerUnit},
    {"WSIntegracaoRavex", &WSIntegracaoRavex::registerUnit},
    {"WSIntegracaoSafeTrace", &WSIntegracaoSafeTrace::registerUnit},
    {"WSCargas", &WSCargas::registerUnit},
    {"WSNFe", &WSNFe::registerUnit},
    {"WSCTe", &WSCTe::registerUnit},
    {"WSMDFe", &WSMDFe::registerUnit},
    {"InvoiceCareServices1", &InvoiceCareServices1::registerUnit},
    {"WS_MDE", &WS_MDE::registerUnit},
    {"U_RoterizacaoVisilogWS", &U_RoterizacaoVisilogWS::registerUnit},
    {"WS_PamCard", &WS_PamCard::registerUnit},
    {"U_AverbacaoSeguroATM", &U_AverbacaoSeguroATM::registerUnit},
};

// What one unit added to the registries, so that unloading withdraws exactly that.
struct UnitRecord {
    QStringList interfaces;
    // Plain pointers, not owned: the descriptors must stay alive until withdraw() has dereferenced
    // them. Interfaces are kept by name because that is how they are unregistered.
    std::vector<const soap::ClassDescriptor*> classes;
    std::vector<const soap::TypeDescriptor*> types;
};

struct RegistrySizes {
    qsizetype interfaces;
    std::size_t classes;
    std::size_t types;
};

struct State {
    bool registered = false;
    std::vector<UnitRecord> records;
};

// Created on first use, so it does not depend on the initialization order of globals in other
// files.
State& state() {
    static State instance;
    return instance;
}

RegistrySizes sizesOf(const soap::InvokableRegistry& invokable,
                      const soap::RemotableRegistry& remotable) {
    return {invokable.count(), remotable.classes().size(), remotable.types().size()};
}

// Registries only append, so a unit's registrations are everything past the sizes before it.
UnitRecord addedSince(const RegistrySizes& before, const soap::InvokableRegistry& invokable,
                      const soap::RemotableRegistry& remotable) {
    UnitRecord record;
    const auto interfaces = invokable.interfaces();
    // With 3 interfaces before the unit and 5 after it, indexes 3 and 4 are recorded. The cast is
    // needed because count() is signed and size() is not.
    for (auto i = static_cast<std::size_t>(before.interfaces); i < interfaces.size(); ++i)
        record.interfaces << interfaces[i]->name();
    for (std::size_t i = before.classes; i < remotable.classes().size(); ++i)
        record.classes.push_back(remotable.classes()[i].descriptor);
    for (std::size_t i = before.types; i < remotable.types().size(); ++i)
        record.types.push_back(remotable.types()[i].descriptor);
    return record;
}

void withdraw(const std::vector<UnitRecord>& records) {
    soap::InvokableRegistry& invokable = soap::InvokableRegistry::global();
    soap::RemotableRegistry& remotable = soap::RemotableRegistry::global();
    // Undoes the registrations last in, first out, across units and within each list, so a later
    // entry is gone before an earlier one it may build on.
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        for (auto it = record->types.rbegin(); it != record->types.rend(); ++it)
            remotable.unregisterType(**it);
        for (auto it = record->classes.rbegin(); it != record->classes.rend(); ++it)
            remotable.unregisterClass(**it);
        for (auto it = record->interfaces.crbegin(); it != record->interfaces.crend(); ++it)
            invokable.unregisterInterface(*it);
    }
}

} // namespace

void registerAll(const ServiceSettings& settings) {
    State& current = state();
    if (current.registered)
        return;

    soap::InvokableRegistry& invokable = soap::InvokableRegistry::global();
    soap::RemotableRegistry& remotable = soap::RemotableRegistry::global();
    const UnitContext context{invokable, remotable, settings};
    std::vector<UnitRecord> records;
    try {
        for (const Unit& unit : units) {
            const RegistrySizes before = sizesOf(invokable, remotable);
            try {
                unit.registerUnit(context);
            } catch (...) {
                // A unit may throw after registering part of its declarations. Recording that part
                // here lets the outer handler withdraw it too; the rethrow keeps the original
                // exception.
                records.push_back(addedSince(before, invokable, remotable));
                throw;
            }
            records.push_back(addedSince(before, invokable, remotable));
        }
        UDeDadosParaJSON::buildFieldMap();
    } catch (...) {
        // Also reached when a unit failed before the map was built, so releasing has to cope with
        // a map that does not exist.
        UDeDadosParaJSON::releaseFieldMap();
        withdraw(records);
        throw;
    }
    // The state changes only after everything has succeeded. After a failure the flag is still
    // false, so registerAll() can be called again and releaseAll() does nothing.
    current.records = std::move(records);
    current.registered = true;
}

void releaseAll() {
    State& current = state();
    if (!current.registered)
        return;
    UDeDadosParaJSON::releaseFieldMap();
    withdraw(current.records);
    // Cleared so that a later registerAll() starts from an empty state and no descriptor pointers
    // linger.
    current.records.clear();
    current.registered = false;
}

bool isRegistered() {
    return state().registered;
}

} // namespace kavro::services
