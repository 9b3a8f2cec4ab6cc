import { i18nInstance } from '..'
import { localeCodes, type LocaleCode } from '../localeCodes'

// A control named apart from the words it shows keeps those words in its name, in order, so that
// speaking what is on screen (voice control) reaches it. Words are compared as axe-core does:
// letters and digits only, case aside.
const words = (text: string) =>
  text
    .toLocaleLowerCase()
    .split(/[^\p{L}\p{N}]+/u)
    .filter(Boolean)

function holdsInOrder(name: string, shown: string): boolean {
  const [named, seen] = [words(name), words(shown)]
  return named.some((_, start) => seen.every((word, index) => named[start + index] === word))
}

const t = (code: LocaleCode, key: string, values: Record<string, unknown> = {}) =>
  i18nInstance.t(key as 'nav.brandName', { lng: code, ...values })

// What each control shows, and its name.
const controls: [string, (code: LocaleCode) => string, (code: LocaleCode) => string][] = [
  [
    'the sidebar brand button',
    (code) => `${t(code, 'nav.brandName')} ${t(code, 'nav.brandSubtitle')}`,
    (code) =>
      t(code, 'nav.brandGoToDashboard', { brand: t(code, 'nav.brandName'), subtitle: t(code, 'nav.brandSubtitle') }),
  ],
  [
    'share folder',
    (code) => t(code, 'folder.share.shareFolderButton'),
    (code) => t(code, 'folder.share.shareFolderAriaLabel'),
  ],
  ['manage sharing', (code) => t(code, 'folder.share.manageButton'), (code) => t(code, 'folder.share.manageAriaLabel')],
  [
    'manage collaborators',
    (code) => t(code, 'folder.collaborators.manageButton'),
    (code) => t(code, 'folder.collaborators.manageAriaLabel'),
  ],
  ['stop sharing', (code) => t(code, 'folder.unshare.button'), (code) => t(code, 'folder.unshare.ariaLabel')],
  [
    'the playback speed',
    (code) => t(code, 'session.playbackRateValue', { rate: 1.25 }),
    (code) => t(code, 'session.playbackSpeedCurrent', { rate: 1.25 }),
  ],
]

describe('names that hold the words shown', () => {
  it.each(
    localeCodes.flatMap((code) => controls.map(([control, shown, name]) => [code, control, shown, name] as const)),
  )('%s: %s', (code, _control, shown, name) => {
    expect({ name: name(code), holds: holdsInOrder(name(code), shown(code)) }).toEqual({
      name: name(code),
      holds: true,
    })
  })
})
