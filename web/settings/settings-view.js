// The settings route until the full settings screen joins the page: the cards of
// accounts and passwords, so administrators can manage users from the start. The
// settings screen takes this function over and places the same cards.

function viewSettings() {
  return pageHead('設定', '', '') + accountCard() + pwCard();
}
