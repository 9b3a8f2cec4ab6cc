import { act, screen, waitFor } from '@testing-library/react'
import userEvent from '@testing-library/user-event'
import { useState } from 'react'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import type { User } from '../../core/records'
import { sampleUser } from '../../core/records/testRecords'
import { bulletStyles, dateFormats, textSizes } from '../../core/stores'
import { displayLanguages, i18nInstance } from '../../i18n'
import { renderWithProviders } from '../../test/render'
import { TooltipProvider } from '../../ui'
import { SettingsDialog, type SettingsDialogProps } from './SettingsDialog'
import { settingsTabs } from './settingsTabs'
import { readSupportContacts, telephoneHref } from './supportContacts'
import { SupportTab } from './SupportTab'

// A system colour preference the test can switch.
function stubSystem(dark: boolean) {
  const listeners = new Set<() => void>()
  const state = { dark }
  vi.stubGlobal('matchMedia', (query: string) => ({
    get matches() {
      return query === '(prefers-color-scheme: dark)' ? state.dark : false
    },
    media: query,
    addEventListener: (_: string, listener: () => void) => listeners.add(listener),
    removeEventListener: (_: string, listener: () => void) => listeners.delete(listener),
  }))
  return (next: boolean) => {
    state.dark = next
    for (const listener of [...listeners]) listener()
  }
}

function props(overrides: Partial<SettingsDialogProps> = {}): SettingsDialogProps {
  return {
    open: true,
    onOpenChange: () => {},
    initialTab: null,
    user: sampleUser as User,
    displayLanguage: 'en-US',
    displayLanguages,
    onDisplayLanguageChange: () => {},
    dateFormat: 'DD/MM/YYYY',
    dateFormats,
    onDateFormatChange: () => {},
    textSize: 'medium',
    textSizes,
    onTextSizeChange: () => {},
    bulletStyle: 'disc',
    bulletStyles,
    onBulletStyleChange: () => {},
    releases: [{ version: '0.8.0', date: 'May 29, 2026', highlights: [], sections: [] }],
    onReadingVoiceChange: () => {},
    onPreviewVoice: async (voiceId) => `${voiceId}.mp3`,
    ...overrides,
  }
}

// The dialog as the shell holds it: open state and requested tab outside, a button to open it.
function Shell(overrides: Partial<SettingsDialogProps> & { tab?: string | null } = {}) {
  const [open, setOpen] = useState(false)
  const [tab, setTab] = useState<string | null>(overrides.tab ?? null)
  return (
    <>
      <button onClick={() => setOpen(true)}>open settings</button>
      <button onClick={() => setTab('support')}>ask for support</button>
      <SettingsDialog {...props(overrides)} open={open} initialTab={tab} onOpenChange={setOpen} />
    </>
  )
}

const activeTab = () => document.querySelector('[data-settings-tab]')?.getAttribute('data-settings-tab')

beforeEach(() => {
  localStorage.clear()
  stubSystem(false)
})
afterEach(async () => {
  vi.unstubAllGlobals()
  document.documentElement.classList.remove('dark')
  await act(() => i18nInstance.changeLanguage('en-US'))
})

describe('the settings dialog frame', () => {
  it('opens on Account, follows a requested tab while open, and gives focus back on closing', async () => {
    const user = userEvent.setup()
    renderWithProviders(<Shell />)
    const opener = screen.getByRole('button', { name: 'open settings' })
    await user.click(opener)
    expect(activeTab()).toBe('account')
    expect(screen.getByRole('button', { name: 'Account' })).toHaveAttribute('aria-current', 'page')
    await user.click(screen.getByRole('button', { name: 'Customization' }))
    expect(activeTab()).toBe('customisation')
    // The tab buttons and the close button carry the tour's marks.
    for (const id of ['account', 'support', 'customisation', 'shortcuts', 'whats-new'])
      expect(document.querySelectorAll(`[data-tour="settings-tab-${id}"]`)).toHaveLength(1)
    expect(document.querySelector('[data-tour="settings-dialog"]')).not.toBeNull()
    expect(screen.getByText('v0.8.0')).toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: 'Close settings' }))
    await waitFor(() => expect(document.querySelector('[data-tour="settings-dialog"]')).toBeNull())
    expect(opener).toHaveFocus()
  })

  it('a request for a tab while open switches to it', async () => {
    const user = userEvent.setup()
    renderWithProviders(<Shell tab="whats-new" />)
    await user.click(screen.getByRole('button', { name: 'open settings' }))
    expect(activeTab()).toBe('whats-new')
    await act(async () => screen.getByRole('button', { name: 'ask for support', hidden: true }).click())
    expect(activeTab()).toBe('support')
  })

  it.each([
    [false, true],
    [true, false],
  ])('with dismissal locked %s, Escape closes it: %s; the close button always does', async (locked, closes) => {
    const user = userEvent.setup()
    const onOpenChange = vi.fn()
    renderWithProviders(<SettingsDialog {...props({ dismissalLocked: locked, onOpenChange })} />)
    await user.keyboard('{Escape}')
    expect(onOpenChange.mock.calls).toEqual(closes ? [[false]] : [])
    onOpenChange.mockClear()
    await user.click(screen.getByRole('button', { name: 'Close settings' }))
    expect(onOpenChange.mock.calls).toEqual([[false]])
  })

  it('lists the same five tabs in its narrow drop-down', async () => {
    renderWithProviders(<SettingsDialog {...props()} />)
    const user = userEvent.setup()
    await user.click(screen.getByRole('combobox', { name: 'Settings' }))
    expect((await screen.findAllByRole('option')).map((option) => option.textContent)).toEqual([
      'Account',
      'Support',
      'Customization',
      'Shortcuts',
      'Release Notes',
    ])
    await user.click(screen.getByRole('option', { name: 'Support' }))
    expect(activeTab()).toBe('support')
  })
})

describe('the customisation tab', () => {
  const openCustomisation = (overrides: Partial<SettingsDialogProps> = {}) =>
    renderWithProviders(<SettingsDialog {...props({ initialTab: 'customisation', ...overrides })} />)

  it('stores a chosen theme and paints at once; System follows the system while the tab shows', async () => {
    const setSystemDark = stubSystem(true)
    const user = userEvent.setup()
    const view = openCustomisation()
    expect(screen.getByRole('button', { name: /System/ })).toHaveAttribute('aria-pressed', 'true')
    await user.click(screen.getByRole('button', { name: /Dark/ }))
    expect(localStorage.getItem('qv-theme')).toBe('dark')
    expect(document.documentElement).toHaveClass('dark')
    await user.click(screen.getByRole('button', { name: /System/ }))
    expect(document.documentElement).toHaveClass('dark')
    act(() => setSystemDark(false))
    expect(document.documentElement).not.toHaveClass('dark')
    view.unmount()
    act(() => setSystemDark(true))
    expect(document.documentElement).not.toHaveClass('dark')
  })

  it('outside a session page there is no reading-voice section', () => {
    openCustomisation()
    expect(screen.queryByText('Reading Voice')).toBeNull()
  })

  it('shows the stored voice of the display language, and previews only a voice of its own', async () => {
    const user = userEvent.setup()
    const onPreviewVoice = vi.fn(async () => 'sample.mp3')
    const voices = [
      { voiceId: 'default', name: 'Original', description: '', accents: null },
      { voiceId: 'slt', name: 'Sarah', description: 'US English', accents: null },
    ]
    const onGetReadingVoices = async () => ({ voices, defaultVoiceId: 'default' })
    const view = openCustomisation({ onGetReadingVoices, onPreviewVoice, readingVoiceId: null })
    // The recording's own voice goes under the interface's name for it, not the server's.
    expect(await screen.findByText('Original audio')).toBeInTheDocument()
    expect(screen.getByText('The voice of the recording itself')).toBeInTheDocument()
    expect(screen.getByText('Default for English (US)')).toBeInTheDocument()
    await user.click(screen.getByRole('button', { name: 'Preview voice' }))
    expect(onPreviewVoice).not.toHaveBeenCalled()
    view.rerender(
      <TooltipProvider>
        <SettingsDialog
          {...props({ initialTab: 'customisation', onGetReadingVoices, onPreviewVoice, readingVoiceId: 'slt' })}
        />
      </TooltipProvider>,
    )
    expect(await screen.findByText('US English')).toBeInTheDocument()
    vi.stubGlobal(
      'Audio',
      class {
        play = () => Promise.resolve()
        pause() {}
      },
    )
    await user.click(screen.getByRole('button', { name: 'Preview voice' }))
    expect(onPreviewVoice).toHaveBeenCalledWith('slt')
  })

  it('in French, names the display language and the recording’s own voice in French', async () => {
    await act(() => i18nInstance.changeLanguage('fr-FR'))
    const voices = [{ voiceId: 'default', name: 'Original', description: '', accents: null }]
    openCustomisation({
      displayLanguage: 'fr-FR',
      onGetReadingVoices: async () => ({ voices, defaultVoiceId: 'default' }),
      readingVoiceId: null,
    })
    expect(await screen.findByText('Audio d’origine')).toBeInTheDocument()
    expect(screen.getByText('Par défaut pour français')).toBeInTheDocument()
  })

  it('a confirmed voice from the picker is handed to the shell', async () => {
    const user = userEvent.setup()
    const onReadingVoiceChange = vi.fn()
    const voices = [{ voiceId: 'slt', name: 'Sarah', description: '', accents: null }]
    openCustomisation({ onGetReadingVoices: async () => ({ voices, defaultVoiceId: 'default' }), onReadingVoiceChange })
    await screen.findByText('Default voice')
    await user.click(screen.getByRole('button', { name: 'Change voice' }))
    await user.click(screen.getByRole('button', { name: 'Select voice: Sarah' }))
    await user.click(screen.getByRole('button', { name: 'Use Sarah' }))
    expect(onReadingVoiceChange).toHaveBeenCalledWith('slt')
  })

  it('choosing French stores it and switches the texts at once', async () => {
    const user = userEvent.setup()
    const onDisplayLanguageChange = vi.fn()
    openCustomisation({ onDisplayLanguageChange })
    await user.click(screen.getByRole('combobox', { name: 'Display language' }))
    await user.click(await screen.findByRole('option', { name: /fr-FR/ }))
    expect(onDisplayLanguageChange).toHaveBeenCalledWith('fr-FR')
    expect(await screen.findByRole('heading', { name: 'Paramètres' })).toBeInTheDocument()
  })
})

describe('the support tab', () => {
  it.each([
    ['+1-902-555-0147', 'tel:+19025550147'],
    ['+44 (20) 7946-0000', 'tel:+442079460000'],
  ])('the telephone %s dials %s', (shown, href) => {
    expect(telephoneHref(shown)).toBe(href)
  })

  it('reads its contacts from the build, with defaults for what the build leaves out', () => {
    const contacts = readSupportContacts({ VITE_SUPPORT_EMAIL: 'help@college.test', VITE_SUPPORT_PHONE: '' })
    expect(contacts.supportEmail).toBe('help@college.test')
    expect(contacts.supportPhone).toBe('+1-902-555-0147')
    expect(contacts.socialProfileLinks.map((link) => link.name)).toEqual([
      'LinkedIn',
      'Twitter',
      'Instagram',
      'YouTube',
    ])
  })

  it('offers the replay only when it is given a way to replay', async () => {
    const onReplayTour = vi.fn()
    const view = renderWithProviders(<SupportTab />)
    expect(screen.queryByRole('button', { name: 'Replay the tour' })).toBeNull()
    expect(screen.getByRole('link', { name: '+1-902-555-0147' })).toHaveAttribute('href', 'tel:+19025550147')
    view.rerender(
      <TooltipProvider>
        <SupportTab onReplayTour={onReplayTour} />
      </TooltipProvider>,
    )
    await userEvent.setup().click(screen.getByRole('button', { name: 'Replay the tour' }))
    expect(onReplayTour).toHaveBeenCalledOnce()
  })

  // The tour's texts send the user to the tab where the replay button really is.
  it.each(['en-US', 'en-GB', 'en-CA', 'fr-FR', 'es-ES', 'nb-NO'])(
    'in %s, the tour names the tab that holds the replay',
    async (language) => {
      await act(() => i18nInstance.changeLanguage(language))
      const t = i18nInstance.t
      const user = userEvent.setup()
      renderWithProviders(<SettingsDialog {...props({ onReplayTour: () => {} })} />)
      const holding: string[] = []
      for (const tab of settingsTabs) {
        await user.click(screen.getByRole('button', { name: t(tab.labelKey) }))
        if (screen.queryByRole('button', { name: t('settings.replayTour') })) holding.push(tab.id)
      }
      expect(holding).toEqual(['support'])
      expect(t('onboarding.outro.finishBody')).toContain(`${t('settings.title')} > ${t('settings.support')}`)
      const others = settingsTabs.filter((tab) => tab.id !== 'support')
      for (const tab of others) expect(t('onboarding.outro.finishBody')).not.toContain(t(tab.labelKey))
    },
  )
})
