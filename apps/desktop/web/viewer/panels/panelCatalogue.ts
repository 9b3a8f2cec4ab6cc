import {
  BookmarkIcon,
  FileTextIcon,
  NotebookPenIcon,
  NotebookTextIcon,
  ScrollTextIcon,
  SparklesIcon,
  TextAlignStartIcon,
  VideoIcon,
  type LucideIcon,
} from 'lucide-react'
import type { ParseKeys } from 'i18next'
import type { ComponentType } from 'react'
import { AssistantIcon } from '../../ui'
import type { ViewerPanelId } from '../layout/savedLayout'

export interface PanelOption {
  id: ViewerPanelId
  label: string
}

interface PanelEntry {
  titleKey: ParseKeys
  icon: LucideIcon | ComponentType<{ className?: string }>
  surface: string | null
}

// In the order the panel pickers list them.
export const panelCatalogue: Readonly<Record<ViewerPanelId, PanelEntry>> = {
  video: { titleKey: 'session.video', icon: VideoIcon, surface: null },
  document: { titleKey: 'session.document', icon: FileTextIcon, surface: 'document' },
  transcript: { titleKey: 'session.transcript', icon: TextAlignStartIcon, surface: 'transcript' },
  notes: { titleKey: 'session.personalNotes', icon: NotebookPenIcon, surface: 'personal-notes' },
  proNotes: { titleKey: 'session.proNotes', icon: NotebookTextIcon, surface: 'pro-notes' },
  aiNotes: { titleKey: 'session.aiNotes', icon: ScrollTextIcon, surface: null },
  bookmarks: { titleKey: 'session.bookmarks', icon: BookmarkIcon, surface: null },
  assistant: { titleKey: 'session.studyAssistant', icon: AssistantIcon, surface: null },
  quiz: { titleKey: 'session.quizGenerator', icon: SparklesIcon, surface: null },
}

/** The selection toolbar's surfaces: the panels whose text it acts on. */
export const panelSurfaces: Readonly<Partial<Record<ViewerPanelId, string>>> = Object.fromEntries(
  Object.entries(panelCatalogue).flatMap(([id, entry]) => (entry.surface ? [[id, entry.surface]] : [])),
)

export interface PanelFlags {
  isVideo: boolean
  isPdf: boolean
  isPodium: boolean
  readingVoiceMode: boolean
  noteTakerMode: boolean
  notesAvailable: boolean
  proNotesAvailable: boolean
  assistantAvailable: boolean
  quizAvailable: boolean
}

/** The panels this session offers, in panel order. */
export function availablePanelIds(flags: PanelFlags): ViewerPanelId[] {
  const offered: [ViewerPanelId, boolean][] = [
    ['video', flags.isVideo && !flags.readingVoiceMode],
    ['document', flags.isPdf],
    ['transcript', !flags.isPdf],
    ['notes', flags.notesAvailable],
    ['proNotes', flags.proNotesAvailable],
    ['aiNotes', flags.isPodium],
    ['bookmarks', !flags.isPdf && !flags.noteTakerMode],
    ['assistant', flags.assistantAvailable],
    ['quiz', flags.quizAvailable],
  ]
  return offered.filter(([, shown]) => shown).map(([id]) => id)
}
