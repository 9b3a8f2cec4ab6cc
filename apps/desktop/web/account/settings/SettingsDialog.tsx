import { useTranslation } from 'react-i18next'
import type { BulletStyle, DateFormat, TextSize } from '../../core/stores'
import type { User } from '../../core/records'
import { Dialog, DialogContent, DialogDescription, DialogTitle } from '../../ui'
import type { Release } from './releaseNotes'

export interface ReadingVoiceChoice {
  voiceId: string
  name: string
  description: string
  accents: unknown
}

/** What the layout hands the settings dialog. */
export interface SettingsDialogProps {
  open: boolean
  onOpenChange: (open: boolean) => void
  initialTab: string | null
  user: User
  displayLanguage: string
  displayLanguages: readonly { label: string; code: string }[]
  onDisplayLanguageChange: (code: string) => void
  dateFormat: DateFormat
  dateFormats: readonly { value: DateFormat; label: string; example: string }[]
  onDateFormatChange: (value: DateFormat) => void
  textSize: TextSize
  textSizes: readonly { value: TextSize; scale: number }[]
  onTextSizeChange: (value: TextSize) => void
  bulletStyle: BulletStyle
  bulletStyles: readonly { value: BulletStyle; glyph: string; listStyle: string; content: string }[]
  onBulletStyleChange: (value: BulletStyle) => void
  releases?: Release[]
  onChangePassword: (current: string, next: string) => Promise<void>
  onUpdateLocation: (location: string) => Promise<void>
  onReplayTour: () => void
  dismissalLocked?: boolean
  readingVoiceId?: string | null
  onReadingVoiceChange: (voiceId: string) => void
  onGetReadingVoices?: () => Promise<{ voices: ReadingVoiceChoice[]; defaultVoiceId: string }>
  onPreviewVoice: (voiceId: string) => Promise<string>
}

/**
 * STAND-IN for the settings dialog: it takes the full dialog's props, opens and closes like
 * it, and says that the settings cannot be changed here.
 */
export function SettingsDialog({ open, onOpenChange }: SettingsDialogProps) {
  const { t } = useTranslation()
  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent data-stand-in="SettingsDialog" showCloseButton>
        <DialogTitle>{t('nav.settings')}</DialogTitle>
        <DialogDescription>{t('settings.unavailable')}</DialogDescription>
      </DialogContent>
    </Dialog>
  )
}
