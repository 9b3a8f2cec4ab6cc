import { useHotkey } from '@tanstack/react-hotkeys'
import { FolderPlus, Mic, Upload } from 'lucide-react'
import { useRef, useState } from 'react'
import { useTranslation } from 'react-i18next'
import { isDesktop } from '../../core/platform'
import { useOnboardingStore } from '../../core/stores'
import { ActionCard } from '../../sessions'
import { TooltipProvider, cn } from '../../ui'
import { SearchInput } from '../../shell'

export interface HomeHeaderProps {
  firstName: string | null
  searchQuery: string
  onSearchQueryChange: (text: string) => void
  searchHistory: string[]
  onRemoveSearch: (term: string) => void
  onRecord: () => void
  onUpload: () => void
  onNewFolder: () => void
}

/** The welcome, the browser's search box and the three action cards. */
export function HomeHeader(props: HomeHeaderProps) {
  const { t } = useTranslation()
  const searchRef = useRef<HTMLInputElement>(null)
  const [searchFocused, setSearchFocused] = useState(false)
  const tourRunning = useOnboardingStore((state) => state.running)
  // Inside the host the title bar's box edits the same query.
  const hotkeysOn = !isDesktop && !tourRunning
  const focusSearch = () => searchRef.current?.focus()
  useHotkey('/', focusSearch, { enabled: hotkeysOn })
  useHotkey('Mod+K', focusSearch, { enabled: hotkeysOn })

  return (
    <div className="flex flex-col gap-4 px-0 pt-4 sm:px-4 md:px-8">
      <div className="flex flex-col gap-3 sm:flex-row sm:items-center sm:justify-between">
        <h1 className="font-heading text-xl font-medium sm:text-2xl md:text-4xl">
          {t('dashboard.welcome', { name: props.firstName ?? 'there' })}
        </h1>
        {!isDesktop && (
          <div
            className={cn('w-full transition-[width] duration-200 sm:w-56', searchFocused && 'sm:w-72')}
            onFocus={() => setSearchFocused(true)}
            onBlur={() => setSearchFocused(false)}
          >
            <SearchInput
              ref={searchRef}
              query={props.searchQuery}
              onQueryChange={props.onSearchQueryChange}
              searchHistory={props.searchHistory}
              onRemoveSearch={props.onRemoveSearch}
              historyContainerId="dashboard-search-history"
            />
          </div>
        )}
      </div>
      <TooltipProvider delayDuration={300}>
        <section
          role="group"
          aria-label={t('dashboard.actions')}
          className="grid grid-cols-3 gap-3 sm:flex sm:flex-row"
        >
          <ActionCard
            label={t('dashboard.record')}
            subtitle={t('dashboard.recordSub')}
            tooltip={t('dashboard.recordTooltip')}
            icon={Mic}
            className="bg-action-record-bg text-action-record-fg"
            buttonAttributes={{ 'data-tour': 'record-button', 'data-testid': 'record-card' }}
            onClick={props.onRecord}
          />
          <ActionCard
            label={t('dashboard.upload')}
            subtitle={t('dashboard.uploadSub')}
            tooltip={t('dashboard.uploadTooltip')}
            icon={Upload}
            className="bg-action-upload-bg text-action-upload-fg"
            buttonAttributes={{ 'data-tour': 'upload-button' }}
            onClick={props.onUpload}
          />
          <ActionCard
            label={t('dashboard.newFolder')}
            subtitle={t('dashboard.newFolderSub')}
            tooltip={t('dashboard.newFolderTooltip')}
            icon={FolderPlus}
            className="bg-action-folder-bg text-action-folder-fg"
            buttonAttributes={{ 'data-tour': 'new-folder-button' }}
            onClick={props.onNewFolder}
          />
        </section>
      </TooltipProvider>
    </div>
  )
}
