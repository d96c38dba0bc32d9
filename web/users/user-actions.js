// The actions of sign-in, password reset and user management in the page's one
// action table, and the own-password form's submit.

Object.assign(ACTIONS, {
  doLogin: () => doLogin(),
  doLogout: () => doLogout(),
  askLogout: () => askLogout(),
  openReset: () => openReset(),
  closeReset: () => closeReset(),
  doReset: () => doReset(),
  saveResetCode: () => saveResetCode(),
  copyResetCode: () => copyResetCode(),
  addUser: () => openUserForm(''),
  editUser: (id) => openUserForm(id),
  delUser: (id) => delUser(id),
});

// The password card is redrawn with its screen, so its submit is caught once at the
// document rather than bound after every render.
if (typeof document !== 'undefined') {
  document.addEventListener('submit', (ev) => {
    const form = /** @type {HTMLElement} */ (ev.target);
    if (form && form.id === 'pwForm') savePw(ev);
  });
}
