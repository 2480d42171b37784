#pragma once

// The lookup unit's entries of the hook table for generated record forms:
// DBTextHook gives a TNuvDBText that shows all result values of a lookup
// field, PlainLookupControlHook a lookup combo configured from the field,
// DBLookupControlHook a lookup combo that reads its settings from the field
// once bound. Both combos carry the shared lookup menu and are handed to
// LookupComboHook when it is assigned.
namespace nuv {

void InstallLookupControlHooks();
void RemoveLookupControlHooks();

} // namespace nuv
