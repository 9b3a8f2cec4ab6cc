import { act, render, screen } from '@testing-library/react'
import { useTranslation } from 'react-i18next'

// Each start is a fresh window: a fresh module graph reading local storage anew.
async function startWindow(storedUi?: string, { logWarnings = false } = {}) {
  localStorage.clear()
  document.documentElement.lang = 'en'
  if (storedUi !== undefined) localStorage.setItem('qv-ui', storedUi)
  vi.resetModules()
  if (logWarnings) (await import('../core/logger')).setLogThreshold('warn')
  return import('.')
}

const storedLanguage = (code: unknown) =>
  JSON.stringify({ state: { displayLanguage: code, sidebarWidth: 320 }, version: 0 })

afterEach(() => {
  vi.restoreAllMocks()
})

describe('the display language at start', () => {
  it.each([
    ['nothing stored', undefined, 'en-US', 'en', 'Dashboard'],
    ['Norwegian stored', storedLanguage('nb-NO'), 'nb-NO', 'nb', 'Oversikt'],
    ['French (Canada) stored', storedLanguage('fr-CA'), 'fr-CA', 'fr', 'Tableau de bord'],
    ['an empty code stored', storedLanguage(''), 'en-US', 'en', 'Dashboard'],
    ['a code that is not text', storedLanguage(7), 'en-US', 'en', 'Dashboard'],
    ['no state member', JSON.stringify({ version: 0 }), 'en-US', 'en', 'Dashboard'],
    ['a language without a table', storedLanguage('de-DE'), 'de-DE', 'de', 'Dashboard'],
  ])('%s', async (_label, stored, language, lang, dashboard) => {
    const { i18nInstance } = await startWindow(stored)
    expect(i18nInstance.isInitialized).toBe(true)
    expect(i18nInstance.language).toBe(language)
    expect(document.documentElement.lang).toBe(lang)
    expect(i18nInstance.t('routeTitle.dashboard')).toBe(dashboard)
  })

  it('warns and uses en-US when the stored value is not JSON', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
    const { i18nInstance } = await startWindow('{oops', { logWarnings: true })
    expect(i18nInstance.language).toBe('en-US')
    expect(warn).toHaveBeenCalledWith(
      expect.stringContaining('[i18n]'),
      expect.any(String),
      'Failed to read stored language from localStorage',
      expect.anything(),
    )
  })

  it('is initialised once however often it is asked', async () => {
    const { initI18n, i18nInstance } = await startWindow()
    expect(initI18n()).toBe(i18nInstance)
  })
})

describe('resolving a key', () => {
  it.each([
    ['fr-CA', ['fr-CA', 'fr', 'en-US']],
    ['nb-NO', ['nb-NO', 'nb', 'en-US']],
    ['en-GB', ['en-GB', 'en', 'en-US']],
    ['en-US', ['en-US', 'en']],
  ])('looks %s up along the locale, its language part, then en-US', async (code, chain) => {
    const { i18nInstance } = await startWindow(storedLanguage(code))
    expect(i18nInstance.languages).toEqual(chain)
  })

  it('falls back from a variant to its own table and from a missing language to en-US', async () => {
    const { i18nInstance } = await startWindow()
    expect(i18nInstance.t('titleBar.minimize', { lng: 'en-GB' })).toBe('Minimise')
    expect(i18nInstance.t('titleBar.minimize', { lng: 'en-CA' })).toBe('Minimise')
    expect(i18nInstance.t('titleBar.close', { lng: 'en-GB' })).toBe('Close')
    expect(i18nInstance.t('nav.home', { lng: 'fr-CA' })).toBe('Accueil')
    expect(i18nInstance.t('toast.sessionExpired', { lng: 'es-US' })).toBe(
      'Tu sesión ha expirado. Inicia sesión de nuevo.',
    )
    expect(i18nInstance.t('toast.sessionExpired', { lng: 'es-ES' })).toBe(
      'Tu sesión ha caducado. Inicia sesión de nuevo.',
    )
    expect(i18nInstance.t('common.save', { lng: 'fr' })).toBe('Save')
    expect(i18nInstance.t('common.save', { lng: 'sv-SE' })).toBe('Save')
  })

  it.each([
    ['en-US', 0, '0 sessions'],
    ['en-US', 1, '1 session'],
    ['en-US', 2, '2 sessions'],
    ['en-GB', 0, '0 sessions'],
    ['fr-FR', 0, '0 session'],
    ['fr-FR', 1, '1 session'],
    ['fr-FR', 2, '2 sessions'],
    // French and Spanish count a million as "many", which has no text: the singular stands.
    ['fr-CA', 1000000, '1000000 session'],
    ['es-ES', 0, '0 sesiones'],
    ['es-ES', 1, '1 sesión'],
    ['es-US', 1000000, '1000000 sesión'],
    ['es-ES', 1000001, '1000001 sesiones'],
    ['nb-NO', 0, '0 økter'],
    ['nb-NO', 1, '1 økt'],
    ['nb-NO', 3, '3 økter'],
  ] as const)('common.sessionCount in %s with %i', async (lng, count, text) => {
    const { i18nInstance } = await startWindow()
    expect(i18nInstance.t('common.sessionCount', { lng, count })).toBe(text)
  })

  it.each([
    [1, 'Moved 1 session to folder'],
    [2, 'Moved 2 sessions to folder'],
  ])('toast.sessionsMoved with %i', async (count, text) => {
    const { i18nInstance } = await startWindow()
    expect(i18nInstance.t('toast.sessionsMoved', { count })).toBe(text)
    expect(i18nInstance.t('toast.sessionsMoved', { count: 0, lng: 'fr-FR' })).toBe('0 session déplacée vers le dossier')
  })

  it('gives the singular text of a plural group looked up without a count', async () => {
    const { i18nInstance } = await startWindow()
    expect(i18nInstance.t('common.sessionCount')).toBe('{{count}} session')
  })

  it.each([
    ['fills a placeholder', { query: 'cells' }, "Nothing matched 'cells'."],
    ['leaves a placeholder that was not passed', {}, "Nothing matched '{{query}}'."],
    ['empties a placeholder passed without a value', { query: undefined }, "Nothing matched ''."],
    [
      'does not scan an inserted value again',
      { query: '{{query}} $t(nav.home)' },
      "Nothing matched '{{query}} $t(nav.home)'.",
    ],
    ['inserts markup unchanged, as text', { query: '<b>&amp;</b>' }, "Nothing matched '<b>&amp;</b>'."],
  ])('%s', async (_label, values, text) => {
    const { i18nInstance } = await startWindow()
    expect(i18nInstance.t('common.nothingMatched', values)).toBe(text)
  })

  it('shows the key itself, or the caller’s default, for a key no table holds', async () => {
    const { i18nInstance } = await startWindow()
    const t = i18nInstance.t as (key: string, options?: { defaultValue?: string }) => string
    expect(t('toast.noSuchNotice')).toBe('toast.noSuchNotice')
    expect(t('toast.noSuchNotice', { defaultValue: 'Panel' })).toBe('Panel')
  })
})

describe('components', () => {
  function NothingMatched({ query }: { query: string }) {
    const { t } = useTranslation()
    return <p>{t('common.nothingMatched', { query })}</p>
  }

  it('show a placeholder value holding markup as text, never as elements', async () => {
    await startWindow()
    const { container } = render(<NothingMatched query={'<img src="x" onerror="alert(1)">'} />)
    expect(container.querySelector('img')).toBeNull()
    expect(container.textContent).toBe('Nothing matched \'<img src="x" onerror="alert(1)">\'.')
  })

  it('render again in the new language at once, and the page language follows', async () => {
    const { i18nInstance } = await startWindow()
    function Home() {
      const { t } = useTranslation()
      return <span>{t('nav.home')}</span>
    }
    render(<Home />)
    expect(screen.getByText('Home')).toBeInTheDocument()
    await act(async () => {
      await i18nInstance.changeLanguage('fr-CA')
    })
    expect(screen.getByText('Accueil')).toBeInTheDocument()
    expect(document.documentElement.lang).toBe('fr')
    expect(i18nInstance.t('nav.home')).toBe('Accueil')
  })
})

describe('the names of languages and countries', () => {
  it('in English, name the display languages as the picker labels them', async () => {
    const { displayLanguageName, displayLanguages } = await startWindow()
    for (const { code, label } of displayLanguages) expect(displayLanguageName(code, 'en-US')).toBe(label)
  })

  it.each([
    ['fr-FR', 'fr-FR', 'français'],
    ['nb-NO', 'fr-FR', 'norvégien'],
    ['es-ES', 'es-ES', 'español'],
    ['en-US', 'nb-NO', 'engelsk (USA)'],
  ])('%s in %s is %s', async (code, inLanguage, name) => {
    const { displayLanguageName } = await startWindow()
    expect(displayLanguageName(code, inLanguage)).toBe(name)
  })

  it.each([
    ['GB', 'fr-FR', 'Royaume-Uni'],
    ['NO', 'en-US', 'Norway'],
    ['US', 'es-ES', 'Estados Unidos'],
  ])('the country %s in %s is %s', async (code, inLanguage, name) => {
    const { countryName } = await startWindow()
    expect(countryName(code, inLanguage, 'fallback')).toBe(name)
  })

  it('fall back to the given name where the platform has none', async () => {
    const { countryName, displayLanguageName } = await startWindow()
    expect(countryName('not a region', 'fr-FR', 'Somewhere')).toBe('Somewhere')
    expect(displayLanguageName('not a language', 'fr-FR')).toBe('not a language')
  })
})

describe('the display language after start', () => {
  function Home() {
    const { t } = useTranslation()
    return <span>{t('nav.home')}</span>
  }

  it('follows the stored preference, and the sign-out wipe brings back the default at once', async () => {
    const { i18nInstance } = await startWindow(storedLanguage('nb-NO'))
    const { useUiPreferencesStore } = await import('../core/stores')
    const { clearUserData } = await import('../core/auth')
    render(<Home />)
    expect(screen.getByText('Hjem')).toBeInTheDocument()
    act(() => useUiPreferencesStore.getState().setDisplayLanguage('fr-FR'))
    expect(screen.getByText('Accueil')).toBeInTheDocument()
    act(() => clearUserData())
    expect(screen.getByText('Home')).toBeInTheDocument()
    expect(i18nInstance.language).toBe('en-US')
    expect(document.documentElement.lang).toBe('en')
  })

  it('stays as it is when another window stores another language', async () => {
    const { i18nInstance } = await startWindow()
    const { useUiPreferencesStore } = await import('../core/stores')
    render(<Home />)
    const stored = storedLanguage('fr-FR')
    localStorage.setItem('qv-ui', stored)
    act(() => void window.dispatchEvent(new StorageEvent('storage', { key: 'qv-ui', newValue: stored })))
    expect(useUiPreferencesStore.getState().displayLanguage).toBe('fr-FR')
    expect(screen.getByText('Home')).toBeInTheDocument()
    expect(i18nInstance.language).toBe('en-US')
  })
})
