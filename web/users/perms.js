// Menus follow the signed-in user's permissions after every render; the render
// cycle refuses the screens themselves, so a hidden menu's address opens nothing.

/** The menu route a link such as "#/quotes" leads to. */
function menuRouteOfHref(href) {
  return menuRouteOf(normalizeRoute(parseHash(href)).p);
}

/** Shows or hides an element (inline, since the frame's CSS sets their display). */
function showEl(el, on) {
  el.style.display = on ? '' : 'none';
}

function applyPerms() {
  const user = currentUser();
  for (const el of $$('#sideNav [data-route], #tabBar [data-route]')) {
    showEl(el, userCan(user, el.getAttribute('data-route')));
  }
  // Sheet entries without a link (help, sign-out) stay.
  for (const el of $$('#menuSheet a[href^="#"]')) {
    showEl(el, userCan(user, menuRouteOfHref(el.getAttribute('href'))));
  }
  const btn = document.getElementById('btnUser');
  if (btn && user) btn.title = user.name + loginTexts().logoutTitle;
}
