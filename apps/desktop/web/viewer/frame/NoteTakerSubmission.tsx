import { useRef, useState } from 'react'
import type { Editor } from '@tiptap/react'
import { ImageOffIcon, SendIcon } from 'lucide-react'
import { useTranslation } from 'react-i18next'
import { createLogger } from '../../core/logger'
import { countImagesWithoutAltText } from '../../notes'
import { ConfirmDialog } from '../../ui'
import type { SessionViewerProps } from './viewerProps'

const log = createLogger('SessionViewer')

/**
 * A note-taker's hand-in of the professional notes: images without alt text are named first,
 * then the hand-in is confirmed and sent.
 */
export function useNoteTakerSubmission(noteTaker: SessionViewerProps['noteTaker']) {
  const proNotesEditor = useRef<Editor | null>(null)
  const openAltText = useRef<(() => void) | null>(null)
  const [altTextWarning, setAltTextWarning] = useState(0)
  const [submitConfirmOpen, setSubmitConfirmOpen] = useState(false)
  const [submitting, setSubmitting] = useState(false)
  const askToSubmit = (open: boolean) => {
    if (!open) return setSubmitConfirmOpen(false)
    const missing = countImagesWithoutAltText(proNotesEditor.current)
    if (missing > 0) setAltTextWarning(missing)
    else if (noteTaker?.orderId && noteTaker.onSubmit) setSubmitConfirmOpen(true)
  }
  const submit = async () => {
    const { orderId, onSubmit } = noteTaker ?? {}
    if (!orderId || !onSubmit) return
    setSubmitting(true)
    try {
      await onSubmit(orderId)
    } catch (error) {
      log.warn('Failed to submit pro notes', error)
      setSubmitting(false)
    }
  }
  return {
    proNotesEditor,
    openAltText,
    askToSubmit,
    dialogs: {
      altTextWarning,
      setAltTextWarning,
      submitConfirmOpen,
      setSubmitConfirmOpen,
      submitting,
      submit,
      openAltText,
    },
  }
}

export type NoteTakerSubmission = ReturnType<typeof useNoteTakerSubmission>

export function NoteTakerSubmissionDialogs({
  altTextWarning,
  setAltTextWarning,
  submitConfirmOpen,
  setSubmitConfirmOpen,
  submitting,
  submit,
  openAltText,
}: NoteTakerSubmission['dialogs']) {
  const { t } = useTranslation()
  return (
    <>
      <ConfirmDialog
        open={altTextWarning > 0}
        onOpenChange={(open) => !open && setAltTextWarning(0)}
        icon={ImageOffIcon}
        title={t('editor.altText.saveWithEmptyTitle')}
        description={t('editor.altText.submissionWarning', { count: altTextWarning })}
        cancelLabel={t('editor.altText.keepEditing')}
        confirmLabel={t('editor.altText.addAltText')}
        onConfirm={() => {
          setAltTextWarning(0)
          openAltText.current?.()
        }}
      />
      <ConfirmDialog
        open={submitConfirmOpen}
        onOpenChange={setSubmitConfirmOpen}
        icon={SendIcon}
        title={t('noteTaker.submitTitle')}
        description={t('noteTaker.submitDescription')}
        confirmLabel={t('noteTaker.submitConfirm')}
        loading={submitting}
        loadingLabel={t('noteTaker.submitting')}
        confirmVariant="default"
        onConfirm={() => void submit()}
      />
    </>
  )
}
