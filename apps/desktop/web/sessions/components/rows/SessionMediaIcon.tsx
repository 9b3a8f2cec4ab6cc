import { AudioLines, FileText, MonitorPlay, type LucideProps } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import type { UploadSummary } from '../../../core/records'
import { sessionMediaKind } from '../../lists/sessionFacts'

const icons = { video: MonitorPlay, audio: AudioLines, pdf: FileText } as const
const labelKeys = {
  video: 'session.mediaTypeVideo',
  audio: 'session.mediaTypeAudio',
  pdf: 'session.mediaTypePdf',
} as const

/** The icon that tells a video, audio or PDF session apart. */
export function SessionMediaIcon({
  uploads,
  ...iconProps
}: { uploads: readonly Pick<UploadSummary, 'mimeType'>[] } & LucideProps) {
  const { t } = useTranslation()
  const kind = sessionMediaKind(uploads.map((upload) => ({ mimeType: upload.mimeType, duration: null })))
  const Icon = icons[kind]
  return <Icon role="img" aria-label={t(labelKeys[kind])} {...iconProps} />
}
