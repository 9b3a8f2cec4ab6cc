// One way for a journey's body to drive a page, whether it is a Chromium page under Playwright
// or a window of the desktop host: script run in the page, clicks, typing and keys.
import { evalInWindow, waitUntil } from './desktop-host.mjs'

/**
 * @typedef {{ role: 'button' | 'menuitem', name: string | RegExp, within?: string }} NamedControl
 * @typedef {{
 *   evaluate: (fn: (arg: any) => any, arg?: any) => Promise<any>,
 *   goto: (path: string) => Promise<void>,
 *   click: (selector: string) => Promise<void>,
 *   clickNamed: (control: NamedControl) => Promise<void>,
 *   type: (text: string) => Promise<void>,
 *   press: (key: string) => Promise<void>,
 * }} PageDriver
 */

/**
 * A Playwright page: clicks and keys are the browser's own input.
 * @returns {PageDriver}
 */
export function browserPage(page, siteUrl) {
  return {
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    goto: async (path) => {
      await page.goto(`${siteUrl}${path}`)
    },
    click: (selector) => page.locator(selector).first().click(),
    clickNamed: ({ role, name, within = 'body' }) =>
      page
        .locator(within)
        .getByRole(role, { name, exact: typeof name === 'string' })
        .click(),
    type: (text) => page.keyboard.type(text),
    press: (key) => page.keyboard.press(key),
  }
}

// In the host's page: the events a person's click makes, at the middle of the element, with the
// focus it gives; and the element a control's role and name find.
const hostInput = `
  const clickAt = (element) => {
    if (element.closest('[hidden]') || element.getClientRects().length === 0) throw new Error('not shown yet')
    element.scrollIntoView({ block: 'center', inline: 'center' })
    const box = element.getBoundingClientRect()
    const at = { bubbles: true, cancelable: true, composed: true, view: window, button: 0,
      clientX: box.left + box.width / 2, clientY: box.top + box.height / 2 }
    const pointer = { ...at, pointerId: 1, pointerType: 'mouse', isPrimary: true }
    element.dispatchEvent(new PointerEvent('pointerdown', { ...pointer, buttons: 1 }))
    if (element.dispatchEvent(new MouseEvent('mousedown', { ...at, buttons: 1 })))
      element.closest('button, a[href], input, textarea, select, [contenteditable="true"], [tabindex]')?.focus()
    element.dispatchEvent(new PointerEvent('pointerup', pointer))
    element.dispatchEvent(new MouseEvent('mouseup', at))
    element.dispatchEvent(new MouseEvent('click', at))
  }
  const roleSelectors = { button: 'button, [role="button"]', menuitem: '[role="menuitem"]' }
  const named = ({ role, name, flags, within }) => {
    const nameOf = (element) => (element.getAttribute('aria-label') ?? element.textContent ?? '').trim()
    const matches = flags === null ? (text) => text === name : (text) => new RegExp(name, flags).test(text)
    const found = [...document.querySelectorAll(within)]
      .flatMap((scope) => [...scope.querySelectorAll(roleSelectors[role])])
      .filter((element) => matches(nameOf(element)))
    if (found.length !== 1) throw new Error(found.length + ' ' + role + 's named ' + name + ' in ' + within)
    return found[0]
  }`

/**
 * A window of the desktop host: input is the DOM events a person's input makes, sent by script;
 * a click waits for its element, as Playwright's does.
 * @returns {PageDriver}
 */
export function hostPage(sandbox, window = 'main') {
  const run = (body) => evalInWindow(sandbox, body, window)
  const inPage = (body, arg) => run(`${hostInput}\nconst arg = ${JSON.stringify(arg ?? null)}\n${body}`)
  return {
    evaluate: (fn, arg) => run(`return await (${fn})(${JSON.stringify(arg ?? null)})`),
    goto: async (path) => {
      await run(
        `history.pushState({}, '', ${JSON.stringify(path)}); dispatchEvent(new PopStateEvent('popstate')); return true`,
      )
    },
    click: async (selector) => {
      await waitUntil(`${selector} to click`, () =>
        inPage(
          `const element = document.querySelector(arg)
           if (!element) throw new Error('nothing matches ' + arg)
           clickAt(element)
           return true`,
          selector,
        ),
      )
    },
    clickNamed: async ({ role, name, within = 'body' }) => {
      const text = typeof name === 'string' ? { name, flags: null } : { name: name.source, flags: name.flags }
      await waitUntil(`the ${role} ${name} to click`, () =>
        inPage(`clickAt(named(arg)); return true`, { role, within, ...text }),
      )
    },
    type: async (text) => {
      await inPage(
        `if (!document.execCommand('insertText', false, arg)) throw new Error('nothing took the text')
         return true`,
        text,
      )
    },
    press: async (key) => {
      await inPage(
        `const target = document.activeElement ?? document.body
         for (const type of ['keydown', 'keyup'])
           target.dispatchEvent(new KeyboardEvent(type, { key: arg, bubbles: true, cancelable: true, composed: true }))
         return true`,
        key,
      )
    },
  }
}
