// The account of the servers as the screens' account (OnlineServices), while a login screen is up.
//
// The login screens attach it on entry, so that the notices they raise (a blocked login with its time and
// reason, the server's own message) read the account that answered: the network account service over
// ServiceSystem's Account (OnlineServiceAdapters.h). It stays installed once the player has logged in;
// when a screen leaves without a login, the account installed before comes back (Detach). Attachments
// nest. GL thread only.
#pragma once

class IAccountService;

namespace NetworkAccount {

// The screens' view of ServiceSystem's account.
IAccountService* Service();
void Attach();
void Detach();

}  // namespace NetworkAccount
