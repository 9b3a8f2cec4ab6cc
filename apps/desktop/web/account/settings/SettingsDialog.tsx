import { XIcon } from 'lucide-react'
import { useEffect, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { isNoteTaker } from '../../core/auth'
import type { User } from '../../core/records'
import {
  Button,
  cn,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogTitle,
  lockedDismissalHandlers,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  useDialogFocusReturn,
} from '../../ui'
import { PageTourButton } from '../onboarding/PageTourButton'
import type { ListedVoice } from '../voices/readingVoiceOptions'
import { AccountTab } from './AccountTab'
import { CustomisationTab, type CustomisationTabProps } from './CustomisationTab'
import { KeyboardShortcutsTab } from './KeyboardShortcutsTab'
import type { Release } from './releaseNotes'
import { isSettingsTab, settingsTabs, type SettingsTabId } from './settingsTabs'
import { SupportTab } from './SupportTab'
import { WhatsNewTab } from './WhatsNewTab'

/** A reading voice as the server lists it; the customisation tab names it in the display language. */
export type ReadingVoiceChoice = ListedVoice

/** What the layout hands the settings dialog: every value and every handler. */
export interface SettingsDialogProps extends Omit<
  CustomisationTabProps,
  'readingVoiceId' | 'onReadingVoiceChange' | 'onGetReadingVoices'
> {
  open: boolean
  onOpenChange: (open: boolean) => void
  initialTab: string | null
  user: User
  releases?: Release[]
  onChangePassword?: (current: string, next: string) => Promise<void>
  onUpdateLocation?: (location: string) => Promise<void>
  onReplayTour?: () => void
  dismissalLocked?: boolean
  readingVoiceId?: string | null
  onReadingVoiceChange: (voiceId: string) => void
  onGetReadingVoices?: () => Promise<{ voices: ReadingVoiceChoice[]; defaultVoiceId: string }>
  onPreviewVoice: (voiceId: string) => Promise<string>
}

const requestedTab = (tab: string | null): SettingsTabId => (isSettingsTab(tab) ? tab : 'account')

/** The settings: account, support, customisation, shortcuts and release notes, one tab at a time. */
export function SettingsDialog({
  open,
  onOpenChange,
  initialTab,
  user,
  releases = [],
  onChangePassword,
  onUpdateLocation,
  onReplayTour,
  dismissalLocked = false,
  readingVoiceId = null,
  ...customisation
}: SettingsDialogProps) {
  const { t } = useTranslation()
  const [tab, setTab] = useState<SettingsTabId>(() => requestedTab(initialTab))
  const returnFocus = useDialogFocusReturn(open)

  // Each opening, and each request while open, shows the requested tab; the user's choice stays until then.
  useEffect(() => {
    if (open) setTab(requestedTab(initialTab))
  }, [open, initialTab])

  const close = () => onOpenChange(false)
  const version = releases[0]?.version

  return (
    <Dialog open={open} onOpenChange={onOpenChange} modal={!dismissalLocked}>
      <DialogContent
        data-tour="settings-dialog"
        className="h-[90vh] max-w-[calc(100%-1rem)] gap-0 overflow-hidden p-0 sm:h-[70vh] sm:max-w-[64rem]"
        onCloseAutoFocus={returnFocus}
        {...lockedDismissalHandlers(dismissalLocked)}
      >
        <header className="flex items-center gap-3 border-b border-border px-5 py-3">
          <DialogTitle className="text-xl">{t('settings.title')}</DialogTitle>
          <DialogDescription className="sr-only">{t('settings.customisationDescription')}</DialogDescription>
          <Select value={tab} onValueChange={(value) => setTab(requestedTab(value))}>
            <SelectTrigger size="sm" className="ml-auto w-auto gap-1.5 px-2 md:hidden" aria-label={t('settings.title')}>
              <SelectValue />
            </SelectTrigger>
            <SelectContent position="popper" align="end">
              {settingsTabs.map((entry) => (
                <SelectItem key={entry.id} value={entry.id}>
                  {t(entry.labelKey)}
                </SelectItem>
              ))}
            </SelectContent>
          </Select>
          <Button
            variant="ghost"
            size="icon-sm"
            className="md:ml-auto"
            aria-label={t('settings.closeSettings')}
            data-tour="settings-close"
            onClick={close}
          >
            <XIcon />
          </Button>
        </header>
        <div className="flex min-h-0 flex-1">
          <nav className="hidden w-44 shrink-0 flex-col gap-1 border-r border-border p-3 md:flex">
            {settingsTabs.map((entry) => (
              <button
                key={entry.id}
                type="button"
                data-tour={`settings-tab-${entry.id}`}
                aria-current={tab === entry.id ? 'page' : undefined}
                onClick={() => setTab(entry.id)}
                className={cn(
                  'rounded-md px-3 py-2 text-left text-sm hover:bg-accent focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none',
                  tab === entry.id && 'bg-accent font-medium',
                )}
              >
                {t(entry.labelKey)}
              </button>
            ))}
            <PageTourButton moduleKey="settings" className="mt-auto" />
          </nav>
          <div className="min-w-0 flex-1 overflow-y-auto p-5" data-settings-tab={tab}>
            {tab === 'account' && (
              <AccountTab user={user} onChangePassword={onChangePassword} onUpdateLocation={onUpdateLocation} />
            )}
            {tab === 'support' && <SupportTab onReplayTour={onReplayTour} />}
            {tab === 'customisation' && <CustomisationTab {...customisation} readingVoiceId={readingVoiceId} />}
            {tab === 'shortcuts' && <KeyboardShortcutsTab noteTaker={isNoteTaker(user)} />}
            {tab === 'whats-new' && <WhatsNewTab releases={releases} />}
          </div>
        </div>
        {version !== undefined && (
          <footer className="border-t border-border px-5 py-2 text-xs text-muted-foreground">
            {t('settings.version', { version })}
          </footer>
        )}
      </DialogContent>
    </Dialog>
  )
}
